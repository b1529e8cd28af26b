// SPDX-License-Identifier: MIT
#include "Desktop.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// Reaches beneath Qt for window frame hints over xcb, an icon parsed from XPM source, and SIGTERM
// turned into closing the windows. The three work independently, and only the last keeps state,
// this pipe. The signal handler writes a byte to end 1; a notifier on end 0 then wakes the event
// loop, where Qt may be called. While the entries are -1 no pipe has been made.
int TerminationPipe[2] = {-1, -1};

// Only write() is called, as Qt's functions must not run inside a signal handler. A full pipe may
// drop the byte, since those still unread wake the loop anyway.
void OnTermination(int)
{
    const char Byte = 0;
    [[maybe_unused]] const ssize_t Written = ::write(TerminationPipe[1], &Byte, 1);
}

} // namespace

void SetDialogFrameHints([[maybe_unused]] QWidget* Window)
{
#if QT_CONFIG(xcb)
    auto* X11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !X11 || !X11->connection())
        return;
    xcb_connection_t* Connection = X11->connection();
    static constexpr char Name[] = "_MOTIF_WM_HINTS";
    // The reply is malloc'ed by xcb, hence free(); the length leaves out the terminating zero.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Atom(
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr),
        &std::free);
    if (!Atom)
        return;
    enum : std::uint32_t { Functions = 1, Decorations = 2 };
    enum : std::uint32_t { FuncMove = 4, FuncClose = 32 };
    enum : std::uint32_t { DecorBorder = 2, DecorTitle = 8, DecorMenu = 16 };
    // The first word, 1 + 2 = 3, says that the next two count: functions 4 + 32 = 36, decorations
    // 2 + 8 + 16 = 26.
    const std::uint32_t Hints[5] = {Functions | Decorations, FuncMove | FuncClose,
                                    DecorBorder | DecorTitle | DecorMenu, 0, 0};
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(Window->winId()),
                        Atom->atom, Atom->atom, 32, 5, Hints);
    xcb_flush(Connection);
#endif
}

QImage ReadXpmResource(const QString& Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    const QByteArray Source = File.readAll();
    QList<QByteArray> Strings;
    // Collects what stands between each pair of quotes, so {"ab", "c"} gives ab and c. Escapes are
    // not interpreted, and an unclosed quote ends the scan.
    for (qsizetype Open = Source.indexOf('"'); Open >= 0;) {
        const qsizetype Close = Source.indexOf('"', Open + 1);
        if (Close < 0)
            break;
        Strings.append(Source.mid(Open + 1, Close - Open - 1));
        Open = Source.indexOf('"', Close + 1);
    }
    if (Strings.isEmpty())
        return {};
    // These pointers lead into Strings, which must stay unchanged until QImage has parsed them.
    std::vector<const char*> Lines;
    for (const QByteArray& String : Strings)
        Lines.push_back(String.constData());
    Lines.push_back(nullptr);
    return QImage(Lines.data());
}

void CloseWindowsOnTermination()
{
    // A second call stops here, the pipe being made. O_NONBLOCK lets the draining read below end
    // once the pipe is empty.
    if (TerminationPipe[0] >= 0 || ::pipe2(TerminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* Notifier = new QSocketNotifier(TerminationPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(Notifier, &QSocketNotifier::activated, qApp, [] {
        char Bytes[16];
        while (::read(TerminationPipe[0], Bytes, sizeof Bytes) > 0) {
        }
        QApplication::closeAllWindows();
    });
    struct sigaction Action = {};
    Action.sa_handler = OnTermination;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &Action, nullptr);
}
