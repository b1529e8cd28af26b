// SPDX-License-Identifier: MIT
#include "DisplayOpening.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Opens the QApplication with Qt's messages held back, so that a failure to reach a display ends
// in one plain line and exit code 1. While the constructor runs, HoldMessage stores each message
// that is not fatal and notes which display was tried. A fatal message about the platform plugin
// prints what WhatIsMissing makes of those notes and the environment. If the constructor returns,
// the previous handler is put back and given the held messages in their order.
struct THeldMessage
{
    QtMsgType Type;
    std::string Category; // the context's pointers outlive nothing but the call
    QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
std::vector<THeldMessage> Held;
QByteArray XDisplayTried; // the X display xcb could not connect to, as it names it
bool WaylandTried = false;

QByteArray Quoted(const QByteArray& Name)
{
    return '"' + Name + '"';
}

// Displays known to have been tried come first: a tried wayland-0 and a refused :1 give could not
// connect to "wayland-0" nor ":1".
QByteArray WhatIsMissing()
{
    const QByteArray Platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray X = qgetenv("DISPLAY");
    const QByteArray Wayland = qgetenv("WAYLAND_DISPLAY");
    std::vector<QByteArray> Names;
    if (WaylandTried && !Wayland.isEmpty())
        Names.push_back(Quoted(Wayland));
    if (!XDisplayTried.isEmpty())
        Names.push_back(Quoted(XDisplayTried));
    if (Names.empty() && !Platform.isEmpty() && !Platform.contains("xcb") && !Platform.contains("wayland"))
        return "the platform " + Quoted(Platform) + " (QT_QPA_PLATFORM) could not be started";
    if (Names.empty() && X.isEmpty() && Wayland.isEmpty())
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    // One of the two variables is set here, or the return above would have been taken, so Names[0]
    // below exists.
    if (Names.empty()) {
        if (!Wayland.isEmpty())
            Names.push_back(Quoted(Wayland));
        if (!X.isEmpty())
            Names.push_back(Quoted(X));
    }
    QByteArray Line = "could not connect to " + Names[0];
    for (std::size_t I = 1; I < Names.size(); ++I)
        Line += " nor " + Names[I];
    return Line;
}

void HoldMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    const std::string Category = Context.category ? Context.category : "";
    if (Type == QtFatalMsg && Text.contains(QStringLiteral("platform plugin"))) {
        std::fprintf(stderr, "brywen: cannot open a display: %s\n", WhatIsMissing().constData());
        std::fflush(stderr);
        // Half-started, Qt is no place to run destructors in.
        std::_Exit(1);
    }
    const QString XRefused = QStringLiteral("could not connect to display");
    // From "could not connect to display :1" this keeps ":1".
    if (Category == "qt.qpa.xcb" && Text.startsWith(XRefused))
        XDisplayTried = Text.mid(XRefused.size()).trimmed().toUtf8();
    // A match at position 0 is a prefix test, so subcategories count too.
    if (Category.rfind("qt.qpa.wayland", 0) == 0)
        WaylandTried = true;
    // Qt aborts after a fatal message, so holding it would lose it.
    if (Type == QtFatalMsg)
        PreviousHandler(Type, Context, Text);
    else
        Held.push_back({Type, Category, Text});
}

} // namespace

std::unique_ptr<QApplication> OpenQApplication(int& Argc, char** Argv)
{
    PreviousHandler = qInstallMessageHandler(HoldMessage);
    auto Qt = std::make_unique<QApplication>(Argc, Argv);
    // Put back before the replay, so that a message raised meanwhile cannot grow Held under the
    // loop.
    qInstallMessageHandler(PreviousHandler);
    for (const THeldMessage& Message : Held) {
        const QMessageLogContext Context(nullptr, 0, nullptr, Message.Category.c_str());
        PreviousHandler(Message.Type, Context, Message.Text);
    }
    Held.clear();
    return Qt;
}
