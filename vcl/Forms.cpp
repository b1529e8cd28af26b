// SPDX-License-Identifier: MIT
#include "Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLayout>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// Qt asks X11 window managers for a resizable frame whatever the size limits; a dialog
// frame offers moving and closing only.
void SetDialogFrameHints([[maybe_unused]] QWidget* Window)
{
#if QT_CONFIG(xcb)
    auto* X11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !X11 || !X11->connection())
        return;
    xcb_connection_t* Connection = X11->connection();
    static constexpr char Name[] = "_MOTIF_WM_HINTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Atom(
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr),
        &std::free);
    if (!Atom)
        return;
    enum : std::uint32_t { Functions = 1, Decorations = 2 };
    enum : std::uint32_t { FuncMove = 4, FuncClose = 32 };
    enum : std::uint32_t { DecorBorder = 2, DecorTitle = 8, DecorMenu = 16 };
    const std::uint32_t Hints[5] = {Functions | Decorations, FuncMove | FuncClose,
                                    DecorBorder | DecorTitle | DecorMenu, 0, 0};
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(Window->winId()),
                        Atom->atom, Atom->atom, 32, 5, Hints);
    xcb_flush(Connection);
#endif
}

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

// Qt lets a message box grow as wide as a small screen, and its frame then leaves the
// screen; this one keeps room for any window manager's frame.
class TErrorBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    // QMessageBox sizes itself anew on showing and on every layout request.
    bool event(QEvent* Event) override
    {
        const bool Result = QMessageBox::event(Event);
        if (Event->type() == QEvent::Show || Event->type() == QEvent::LayoutRequest)
            KeepOnScreen();
        return Result;
    }

private:
    void KeepOnScreen()
    {
        constexpr int FrameRoom = 32;
        const QRect Screen =
            screen()->availableGeometry().marginsRemoved({FrameRoom, FrameRoom, FrameRoom, FrameRoom});
        if (width() > Screen.width())
            setFixedSize(Screen.width(), layout()->totalHeightForWidth(Screen.width()));
        move(std::clamp(x(), Screen.left(), std::max(Screen.left(), Screen.right() + 1 - width())),
             std::clamp(y(), Screen.top(), std::max(Screen.top(), Screen.bottom() + 1 - height())));
    }
};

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

    const QPixmap Icon(QStringLiteral(":/MAINICON"));
    if (!Icon.isNull())
        QApplication::setWindowIcon(Icon);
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
    if (OnException)
        OnException(Sender, E);
    else
        ShowException(E);
}

void TApplication::ShowException(const Exception& E)
{
    QStringList Args = E.MessageArgs();
    for (QString& Arg : Args)
        Arg = Shortened(Arg);
    TErrorBox Box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                  Format(E.MessageFormat(), Args) + u'.', QMessageBox::Ok, QApplication::activeWindow());
    Box.setTextFormat(Qt::PlainText); // a typed "<b>" is text, not markup
    Box.exec();
}

void TApplication::DestroyComponents()
{
    for (const QPointer<TForm>& Form : FForms)
        delete Form.data();
    FForms.clear();
}
