// SPDX-License-Identifier: MIT
#include "QtWidgetSet.h"
#include "Desktop.h"
#include "QtControls.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace {

// Breaks each run without a space that is wider than Width: QMessageBox wraps only at
// spaces, and a longer run would widen the box past the screen or be cut off.
QString Breakable(const QString& Text, const QFontMetrics& Metrics, int Width)
{
    QString Result;
    int RunWidth = 0;
    for (qsizetype I = 0; I < Text.size();) {
        const qsizetype Length = Text[I].isHighSurrogate() && I + 1 < Text.size() ? 2 : 1;
        const QStringView Piece = QStringView(Text).sliced(I, Length);
        I += Length;
        if (Piece.front().isSpace()) {
            RunWidth = 0;
        } else {
            const int PieceWidth = Metrics.horizontalAdvance(Piece.toString());
            if (RunWidth > 0 && RunWidth + PieceWidth > Width) {
                Result += u'\n';
                RunWidth = 0;
            }
            RunWidth += PieceWidth;
        }
        Result += Piece;
    }
    return Result;
}

Qt::Alignment ToQt(TAlignment Alignment)
{
    switch (Alignment) {
    case TAlignment::taCenter:
        return Qt::AlignHCenter | Qt::AlignTop;
    case TAlignment::taRightJustify:
        return Qt::AlignRight | Qt::AlignTop;
    case TAlignment::taLeftJustify:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

template <class Peer> Peer* Attach(TControl& Control, Peer* Widget)
{
    Widget->setText(Control.text());
    Control.SetPeer(Widget);
    return Widget;
}

} // namespace

QWidget* QtWidget(const TForm* Form)
{
    return dynamic_cast<QWidget*>(Form->Peer());
}

void TQtWidgetSet::CreateWindow(TForm& Form)
{
    auto* Window = new QtFormWindow;
    Window->setObjectName(ToQString(Form.Name));
    Window->setWindowTitle(ToQString(Form.Caption));
    Window->resize(Form.ClientWidth, Form.ClientHeight);
    Window->move(Form.Left, Form.Top); // the frame's place, as laid out: never centred
    QFont Font(ToQString(Form.FontName));
    if (Form.FontHeight < 0)
        Font.setPixelSize(-Form.FontHeight); // the character height, whatever the screen's density
    Window->setFont(Font);
    if (Form.Color == TColor::clBtnFace) {
        QPalette Palette = Window->palette();
        Palette.setColor(QPalette::Window, Palette.color(QPalette::Button));
        Window->setPalette(Palette);
    }

    for (const std::unique_ptr<TControl>& Control : Form.Controls()) {
        QWidget* Widget = nullptr;
        if (dynamic_cast<TEdit*>(Control.get())) {
            Widget = Attach(*Control, new QtEdit(Window));
        } else if (auto* Label = dynamic_cast<TLabel*>(Control.get())) {
            QtLabel* Shown = Attach(*Control, new QtLabel(Window));
            Shown->setAlignment(ToQt(Label->Alignment));
            Widget = Shown;
        } else if (auto* Button = dynamic_cast<TSpeedButton*>(Control.get())) {
            Widget = Attach(*Control, new QtSpeedButton(Window, *Button));
        }
        Widget->setObjectName(ToQString(Control->Name));
        Widget->setGeometry(Control->Left, Control->Top, Control->Width, Control->Height);
        if (!Control->AccessibleName.empty())
            Widget->setAccessibleName(ToQString(Control->AccessibleName));
    }
    const std::vector<TControl*>& Stops = Form.TabOrder();
    for (std::size_t I = 1; I < Stops.size(); ++I)
        QWidget::setTabOrder(QtWidget(Stops[I - 1]), QtWidget(Stops[I]));

    if (Form.BorderStyle == TBorderStyle::bsDialog) {
        // Equal minimum and maximum size is what X11 window managers read as "not resizable".
        Window->setFixedSize(Window->size());
        Window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        SetDialogFrameHints(Window);
    }
    Form.SetPeer(Window);
}

void TQtWidgetSet::DestroyWindow(TForm& Form)
{
    QWidget* Window = QtWidget(&Form);
    for (const std::unique_ptr<TControl>& Control : Form.Controls())
        Control->SetPeer(nullptr);
    Form.SetPeer(nullptr);
    delete Window;
}

void TQtWidgetSet::Run(TForm& MainForm)
{
    QtWidget(&MainForm)->show();
    QApplication::exec();
}

void TQtWidgetSet::QueueException(const Exception& E)
{
    // The box comes up from the message loop once the event that failed is done with, as
    // the loop that caught it would show it: whoever sent the event, a screen reader
    // pressing the button say, has its answer first instead of waiting on the box.
    QMetaObject::invokeMethod(
        qApp, [Shown = E] { Application->ShowException(Shown); }, Qt::QueuedConnection);
}

void TQtWidgetSet::ShowErrorBox(const String& Text)
{
    QMessageBox Box(QMessageBox::Critical, ToQString(Title()), QString(), QMessageBox::Ok,
                    QApplication::activeWindow());
    Box.setTextFormat(Qt::PlainText); // a typed "<b>" is text, not markup
    const int Width = std::min(400, Box.screen()->availableGeometry().width() / 2);
    Box.setText(Breakable(ToQString(Text), Box.fontMetrics(), Width));
    Box.exec();
}

String TQtWidgetSet::Title() const
{
    return FromQString(QGuiApplication::applicationDisplayName());
}
