// SPDX-License-Identifier: MIT
#include "QtTermination.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Turns SIGTERM into an orderly closing of the windows: the signal handler only writes a byte to a
// pipe, and a notifier in Qt's event loop reads it and closes the windows from there.
int TerminationPipe[2] = {-1, -1};

void OnTermination(int)
{
    const char Byte = 0;
    // write may be called in a signal handler, Qt's functions may not; a full pipe already holds
    // bytes that wake the loop.
    [[maybe_unused]] const ssize_t Written = ::write(TerminationPipe[1], &Byte, 1);
}

} // namespace

void CloseWindowsOnTermination()
{
    // A read end of 0 or more means an earlier call made the pipe; if making it fails, SIGTERM
    // keeps its former action.
    if (TerminationPipe[0] >= 0 || ::pipe2(TerminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* Notifier = new QSocketNotifier(TerminationPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(Notifier, &QSocketNotifier::activated, qApp, [] {
        char Bytes[16];
        // Empties the pipe, or the notifier would fire again; it is non-blocking, so the last read
        // returns -1 instead of waiting.
        while (::read(TerminationPipe[0], Bytes, sizeof Bytes) > 0) {
        }
        QApplication::closeAllWindows();
    });
    // Installed last, so that the handler finds the pipe open.
    struct sigaction Action = {};
    Action.sa_handler = OnTermination;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &Action, nullptr);
}
