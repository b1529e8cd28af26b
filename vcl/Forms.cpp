// SPDX-License-Identifier: MIT
#include "Forms.h"
#include "Platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace {

// The box shows an inserted text of up to ShownWhole characters whole, and of a longer one
// its two ends: laying out a pasted megabyte on one line takes seconds and outgrows the screen.
constexpr qsizetype ShownWhole = 200;
constexpr qsizetype ShownEnd = 100;

QString Shortened(const QString& Text)
{
    if (Text.size() <= ShownWhole)
        return Text;
    qsizetype Head = ShownEnd;
    qsizetype Tail = Text.size() - ShownEnd;
    if (Text[Head - 1].isHighSurrogate())
        --Head;
    if (Text[Tail].isLowSurrogate())
        ++Tail;
    return Text.first(Head) + QStringLiteral(" … ") + Text.sliced(Tail);
}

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

} // namespace

TForm::TForm(QWidget* Parent) : QWidget(Parent) {}

void TForm::Loaded()
{
    const QVariant Left = property("Left");
    const QVariant Top = property("Top");
    if (Left.isValid() && Top.isValid())
        move(Left.toInt(), Top.toInt()); // the frame's place, as laid out: never centred

    if (property("BorderStyle").toString() == u"bsDialog") {
        // Equal minimum and maximum size is what X11 window managers read as "not resizable".
        setFixedSize(size());
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        SetDialogFrameHints(this);
    }

    if (property("Color").toString() == u"clBtnFace") {
        QPalette Palette = palette();
        Palette.setColor(QPalette::Window, Palette.color(QPalette::Button));
        setPalette(Palette);
    }

    // A negative height is the character height in pixels, whatever the screen's density.
    if (const int Height = property("FontHeight").toInt(); Height < 0) {
        QFont Font = font();
        Font.setPixelSize(-Height);
        setFont(Font);
    }

    for (QObject* Control : findChildren<QObject*>()) {
        const QByteArray Handler = Control->property("OnClick").toByteArray();
        if (!Handler.isEmpty())
            BindClick(Control, Handler);
    }
}

void TForm::BindClick(QObject* Control, const QByteArray& Handler)
{
    auto* Button = qobject_cast<QAbstractButton*>(Control);
    const QByteArray Signature = QMetaObject::normalizedSignature(Handler + "(TObject*)");
    const int Index = metaObject()->indexOfMethod(Signature);
    if (!Button || Index < 0 || metaObject()->method(Index).returnType() != QMetaType::Void)
        qFatal("%s: no handler %s for the OnClick of %s", metaObject()->className(), Signature.constData(),
               qPrintable(Control->objectName()));

    const QMetaObject* Declarer = metaObject();
    while (Index < Declarer->methodOffset())
        Declarer = Declarer->superClass();
    const int LocalIndex = Index - Declarer->methodOffset();
    connect(Button, &QAbstractButton::clicked, this,
            [this, Button, Declarer, LocalIndex] { Dispatch(Button, Declarer, LocalIndex); });
}

void TForm::Dispatch(TObject* Sender, const QMetaObject* Declarer, int LocalIndex) noexcept
{
    // Straight into the moc-generated dispatcher rather than through QMetaMethod::invoke:
    // an exception must never unwind through Qt's own frames, so none may lie between a
    // handler's throw and the catch here.
    void* Args[] = {nullptr, &Sender};
    try {
        Declarer->d.static_metacall(this, QMetaObject::InvokeMetaMethod, LocalIndex, Args);
    } catch (const Exception& E) {
        Application->HandleException(Sender, E);
    } catch (const std::exception& E) {
        Application->HandleException(Sender, Exception(QString::fromLocal8Bit(E.what())));
    } catch (...) {
        Application->HandleException(Sender, Exception(QStringLiteral("Unknown exception")));
    }
}

namespace {
TApplication TheApplication;
} // namespace

TApplication* const Application = &TheApplication;

void TApplication::Initialize()
{
    // Windows' dialog font; Liberation Sans is the nearest in metrics that Debian ships.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));

    CloseWindowsOnTermination();

    const QImage Icon = ReadXpmResource(QStringLiteral(":/MAINICON"));
    if (!Icon.isNull())
        QApplication::setWindowIcon(QPixmap::fromImage(Icon));
}

void TApplication::Adopt(TForm* Form)
{
    std::erase_if(FForms, [](const QPointer<TForm>& Owned) { return Owned.isNull(); });
    FForms.emplace_back(Form);
    if (!FMainForm)
        FMainForm = Form;
}

void TApplication::Run()
{
    if (FMainForm) {
        FMainForm->show();
        QApplication::exec();
    }
    DestroyComponents();
}

void TApplication::HandleException(TObject* Sender, const Exception& E)
{
    if (OnException) {
        OnException(Sender, E);
        return;
    }
    // The box comes up from the message loop once the event that failed is done with, as
    // the loop that caught it would show it: whoever sent the event, a screen reader
    // pressing the button say, has its answer first instead of waiting on the box.
    QMetaObject::invokeMethod(
        qApp, [this, Shown = E] { ShowException(Shown); }, Qt::QueuedConnection);
}

void TApplication::ShowException(const Exception& E)
{
    QStringList Args = E.MessageArgs();
    for (QString& Arg : Args)
        Arg = Shortened(Arg);
    QMessageBox Box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), QString(),
                    QMessageBox::Ok, QApplication::activeWindow());
    Box.setTextFormat(Qt::PlainText); // a typed "<b>" is text, not markup
    const int Width = std::min(400, Box.screen()->availableGeometry().width() / 2);
    Box.setText(Breakable(Format(E.MessageFormat(), Args) + u'.', Box.fontMetrics(), Width));
    Box.exec();
}

void TApplication::DestroyComponents()
{
    for (const QPointer<TForm>& Form : FForms)
        delete Form.data();
    FForms.clear();
}
