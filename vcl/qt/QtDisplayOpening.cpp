// SPDX-License-Identifier: MIT
#include "QtDisplayOpening.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct THeldMessage
{
    QtMsgType Type;
    std::string Category; // the context's pointers outlive nothing but the call
    QString Text;
};

// What the libraries under Qt write to stderr themselves while the platform starts (libwayland
// on a WAYLAND_DISPLAY without XDG_RUNTIME_DIR, for one): held in a file of its own, given back
// once a display is open, dropped when the one line says why none is.
class THeldStderr
{
public:
    THeldStderr()
    {
        std::fflush(stderr);
        FFile = std::tmpfile();
        if (FFile)
            FSaved = dup(STDERR_FILENO);
        if (FSaved >= 0 && dup2(fileno(FFile), STDERR_FILENO) < 0) {
            close(FSaved);
            FSaved = -1;
        }
    }
    ~THeldStderr() { Drop(); }
    THeldStderr(const THeldStderr&) = delete;
    THeldStderr& operator=(const THeldStderr&) = delete;

    void GiveBack()
    {
        if (!Restore())
            return;
        std::rewind(FFile);
        char Buffer[4096];
        for (std::size_t Count; (Count = std::fread(Buffer, 1, sizeof Buffer, FFile)) > 0;)
            std::fwrite(Buffer, 1, Count, stderr);
        std::fflush(stderr);
        Drop();
    }

    void Drop()
    {
        Restore();
        if (FFile)
            std::fclose(FFile);
        FFile = nullptr;
    }

private:
    bool Restore()
    {
        if (FSaved < 0)
            return false;
        std::fflush(stderr);
        dup2(FSaved, STDERR_FILENO);
        close(FSaved);
        FSaved = -1;
        return true;
    }

    std::FILE* FFile = nullptr;
    int FSaved = -1;
};

THeldStderr* HeldStderr = nullptr;
QtMessageHandler PreviousHandler = nullptr;
std::vector<THeldMessage> Held;
QByteArray XDisplayTried; // the X display xcb could not connect to, as it names it
bool WaylandTried = false;

QByteArray Quoted(const QByteArray& Name)
{
    return '"' + Name + '"';
}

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
        HeldStderr->Drop();
        std::fprintf(stderr, "brywen: cannot open a display: %s\n", WhatIsMissing().constData());
        std::fflush(stderr);
        // Half-started, Qt is no place to run destructors in.
        std::_Exit(1);
    }
    const QString XRefused = QStringLiteral("could not connect to display");
    if (Category == "qt.qpa.xcb" && Text.startsWith(XRefused))
        XDisplayTried = Text.mid(XRefused.size()).trimmed().toUtf8();
    if (Category.rfind("qt.qpa.wayland", 0) == 0)
        WaylandTried = true;
    if (Type == QtFatalMsg) {
        HeldStderr->GiveBack();
        PreviousHandler(Type, Context, Text);
    } else
        Held.push_back({Type, Category, Text});
}

// Qt's runtime folder stands in for XDG_RUNTIME_DIR where there is none (root without a login
// session); the program keeps nothing there, so that is no news to its user.
bool IsNoNews(const THeldMessage& Message)
{
    return Message.Text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

} // namespace

std::unique_ptr<QApplication> OpenQApplication(int& Argc, char** Argv)
{
    THeldStderr Stderr;
    HeldStderr = &Stderr;
    PreviousHandler = qInstallMessageHandler(HoldMessage);
    auto Qt = std::make_unique<QApplication>(Argc, Argv);
    qInstallMessageHandler(PreviousHandler);
    Stderr.GiveBack();
    HeldStderr = nullptr;
    for (const THeldMessage& Message : Held) {
        if (IsNoNews(Message))
            continue;
        const QMessageLogContext Context(nullptr, 0, nullptr, Message.Category.c_str());
        PreviousHandler(Message.Type, Context, Message.Text);
    }
    Held.clear();
    return Qt;
}
