// SPDX-License-Identifier: MIT
#include "QtWidgetSet.h"
#include "QtButtons.h"
#include "QtForms.h"
#include "QtStdCtrls.h"
#include "QtX11Frame.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

// QMessageBox's font, on the screen the box comes up on; Qt's pixels are device
// independent, at 96 to the inch.
class TQtBoxMeasure : public TBoxMeasure
{
public:
    TQtBoxMeasure() : FMetrics(QApplication::font("QMessageBox")) {}
    int TextWidth(std::u16string_view Text) const override
    {
        return FMetrics.horizontalAdvance(
            QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size())));
    }
    int ScreenWidth() const override
    {
        const QWidget* Active = QApplication::activeWindow();
        const QScreen* Screen = Active ? Active->screen() : QGuiApplication::primaryScreen();
        return Screen ? Screen->availableGeometry().width() : 0;
    }
    int PixelsPerInch() const override { return 96; }

private:
    QFontMetrics FMetrics;
};

} // namespace

QWidget* QtWidget(const TForm* Form)
{
    return dynamic_cast<QWidget*>(Form->Window());
}

std::unique_ptr<TWindowPeer> TQtWidgetSet::CreateWindow(TForm& Form)
{
    auto Window = std::make_unique<TQtForm>(Form);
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
    if (Form.BorderStyle == TBorderStyle::bsDialog) {
        // Equal minimum and maximum size is what X11 window managers read as "not resizable".
        Window->setFixedSize(Window->size());
        Window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        SetDialogFrameHints(Window.get());
    }
    return Window;
}

std::unique_ptr<TControlPeer> TQtWidgetSet::CreatePeer(TWindowPeer& Window, TControl& Control)
{
    auto* Parent = dynamic_cast<TQtForm*>(&Window);
    std::unique_ptr<TControlPeer> Peer;
    switch (Control.Kind) {
    case TControlKind::ckEdit:
        Peer = std::make_unique<TQtEdit>(Parent, static_cast<TEdit&>(Control));
        break;
    case TControlKind::ckLabel:
        Peer = std::make_unique<TQtLabel>(Parent, static_cast<const TLabel&>(Control));
        break;
    case TControlKind::ckSpeedButton:
        Peer = std::make_unique<TQtSpeedButton>(Parent, static_cast<TSpeedButton&>(Control));
        break;
    }
    if (!Peer)
        return nullptr; // a kind this back-end has never heard of: the core refuses the form
    Peer->SetText(Control.Text());
    auto* Widget = dynamic_cast<QWidget*>(Peer.get()); // every peer here is a widget
    Widget->setObjectName(ToQString(Control.Name));
    Widget->setGeometry(Control.Left, Control.Top, Control.Width, Control.Height);
    if (!Control.AccessibleName.empty())
        Widget->setAccessibleName(ToQString(Control.AccessibleName));
    if (!Control.AccessibleDescription.empty())
        Widget->setAccessibleDescription(ToQString(Control.AccessibleDescription));
    return Peer;
}

void TQtWidgetSet::Run(TWindowPeer& MainWindow)
{
    dynamic_cast<QWidget&>(MainWindow).show();
    QApplication::exec();
}

void TQtWidgetSet::Post(std::function<void()> Callback)
{
    QMetaObject::invokeMethod(qApp, std::move(Callback), Qt::QueuedConnection);
}

std::unique_ptr<TBoxMeasure> TQtWidgetSet::MeasureErrorBox()
{
    return std::make_unique<TQtBoxMeasure>();
}

void TQtWidgetSet::ShowErrorBox(const String& Caption, const String& Text, std::function<void()> Closed)
{
    QMessageBox Box(QMessageBox::Critical, ToQString(Caption), QString(), QMessageBox::Ok,
                    QApplication::activeWindow());
    Box.setTextFormat(Qt::PlainText); // a typed "<b>" is text, not markup
    Box.setText(ToQString(Text));
    Box.exec();
    Closed();
}
