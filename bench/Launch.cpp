// SPDX-License-Identifier: MIT
// Starts a GUI program on the X server in DISPLAY (with no window manager), and prints the
// milliseconds from the start to its window mapped and first painted, and its peak resident
// size in KiB. Then asks the window to close and waits for the program to end.
//
// The window taken is the first top-level one whose _NET_WM_PID is the program's process or
// one of its descendants, so that a window of any other program is passed over. A start that
// shows no such window, or does not end, within 60 s is ended with the processes of its
// group, and the exit code is 3.
//
// With --stray, a window of the launcher's own is mapped and painted first: a successful
// launch then shows that it was passed over.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>

extern char** environ;

namespace {

constexpr std::chrono::seconds Timeout{60};

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name)
{
    const Reply<xcb_intern_atom_reply_t> Interned(
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr),
        &std::free);
    return Interned ? Interned->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The _NET_WM_PID of Window, or 0 when it has none.
pid_t PidOf(xcb_connection_t* Connection, xcb_atom_t NetWmPid, xcb_window_t Window)
{
    const Reply<xcb_get_property_reply_t> Property(
        xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, Window, NetWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!Property || Property->format != 32 || xcb_get_property_value_length(Property.get()) != 4)
        return 0;
    return static_cast<pid_t>(*static_cast<const std::uint32_t*>(xcb_get_property_value(Property.get())));
}

pid_t ParentOf(pid_t Pid)
{
    std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
    std::string Line;
    std::getline(Stat, Line);
    // The name in parentheses may hold spaces and parentheses: the state and parent follow the last ')'.
    const std::size_t Close = Line.rfind(')');
    if (Close == std::string::npos)
        return 0;
    char State = 0;
    int Parent = 0;
    return std::sscanf(Line.c_str() + Close + 1, " %c %d", &State, &Parent) == 2 ? Parent : 0;
}

// Whether Pid is Child or runs under it: a shell or wine may run the program in a process it spawns.
bool IsOwn(pid_t Pid, pid_t Child)
{
    for (int Depth = 0; Pid > 1 && Depth < 64; ++Depth, Pid = ParentOf(Pid))
        if (Pid == Child)
            return true;
    return false;
}

// A top-level window of the launcher itself, mapped and painted before the program starts.
void MapStray(xcb_connection_t* Connection, const xcb_screen_t* Screen, xcb_atom_t NetWmPid)
{
    const xcb_window_t Stray = xcb_generate_id(Connection);
    const std::uint32_t Background = Screen->white_pixel;
    xcb_create_window(Connection, XCB_COPY_FROM_PARENT, Stray, Screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, Screen->root_visual, XCB_CW_BACK_PIXEL, &Background);
    const auto Pid = static_cast<std::uint32_t>(getpid());
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Stray, NetWmPid, XCB_ATOM_CARDINAL, 32, 1, &Pid);
    xcb_map_window(Connection, Stray);
    xcb_flush(Connection);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool Stray = argc > 1 && std::strcmp(argv[1], "--stray") == 0;
    char** Program = argv + 1 + Stray;
    if (!*Program) {
        std::fprintf(stderr, "usage: %s [--stray] PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection)) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    const xcb_atom_t NetWmPid = Atom(Connection, "_NET_WM_PID");
    const std::uint8_t DamageEvent = xcb_get_extension_data(Connection, &xcb_damage_id)->first_event;
    std::free(
        xcb_damage_query_version_reply(Connection, xcb_damage_query_version(Connection, 1, 1), nullptr));
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Screen->root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(Connection);
    if (Stray)
        MapStray(Connection, Screen, NetWmPid);

    // In a group of its own, so that a failed start can be ended with what it started.
    posix_spawnattr_t Attributes;
    posix_spawnattr_init(&Attributes);
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&Attributes, 0);
    const auto Start = std::chrono::steady_clock::now();
    pid_t Child = 0;
    const int Spawned = posix_spawn(&Child, Program[0], nullptr, &Attributes, Program, environ);
    posix_spawnattr_destroy(&Attributes);
    if (Spawned != 0) {
        std::fprintf(stderr, "posix_spawn: %s\n", std::strerror(Spawned));
        return 2;
    }
    // Through syscall: glibc 2.36 declares pidfd_open without C linkage.
    const int ChildEnd = static_cast<int>(syscall(SYS_pidfd_open, Child, 0));
    const auto Fail = [&](const char* Why) {
        std::fprintf(stderr, "%s: %s\n", Program[0], Why);
        kill(-Child, SIGKILL);
        waitpid(Child, nullptr, 0);
        return 3;
    };
    if (ChildEnd < 0)
        return Fail("no pidfd");
    // Until the deadline, for the end of the program or, if asked, something to read from X.
    enum class Woken { Timeout, Ended, Events };
    const auto Wait = [&](std::chrono::steady_clock::time_point Deadline, bool Events) {
        pollfd Fds[] = {{ChildEnd, POLLIN, 0}, {xcb_get_file_descriptor(Connection), POLLIN, 0}};
        for (;;) {
            const auto Left =
                std::chrono::ceil<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
            if (Left.count() <= 0)
                return Woken::Timeout;
            const int Ready = poll(Fds, Events ? 2 : 1, static_cast<int>(Left.count()));
            if (Ready < 0 && errno != EINTR)
                return Woken::Timeout;
            if (Ready > 0)
                return Fds[0].revents ? Woken::Ended : Woken::Events;
        }
    };

    // Damage is watched from each top-level window's creation on, so that no paint is missed.
    std::set<xcb_window_t> Own;
    xcb_window_t Window = XCB_WINDOW_NONE;
    while (Window == XCB_WINDOW_NONE) {
        xcb_generic_event_t* Event = xcb_poll_for_event(Connection);
        if (!Event) {
            if (xcb_connection_has_error(Connection))
                return Fail("lost the X server");
            const Woken Why = Wait(Start + Timeout, true);
            if (Why == Woken::Timeout)
                return Fail("showed no window of its own in time");
            if (Why == Woken::Ended)
                return Fail("ended before it showed its window");
            continue;
        }
        const std::uint8_t Type = Event->response_type & 0x7f;
        if (Type == XCB_CREATE_NOTIFY) {
            const auto* Created = reinterpret_cast<xcb_create_notify_event_t*>(Event);
            xcb_damage_create(Connection, xcb_generate_id(Connection), Created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(Connection);
        } else if (Type == XCB_MAP_NOTIFY) {
            // Both Qt and Wine set the property before they map the window.
            const xcb_window_t Mapped = reinterpret_cast<xcb_map_notify_event_t*>(Event)->window;
            if (IsOwn(PidOf(Connection, NetWmPid, Mapped), Child))
                Own.insert(Mapped);
        } else if (Type == DamageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* Damaged = reinterpret_cast<xcb_damage_notify_event_t*>(Event);
            if (Own.count(Damaged->drawable))
                Window = Damaged->drawable;
        }
        std::free(Event);
    }
    const double Milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();

    xcb_client_message_event_t Close{};
    Close.response_type = XCB_CLIENT_MESSAGE;
    Close.format = 32;
    Close.window = Window;
    Close.type = Atom(Connection, "WM_PROTOCOLS");
    Close.data.data32[0] = Atom(Connection, "WM_DELETE_WINDOW");
    Close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(Connection, 0, Window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&Close));
    xcb_flush(Connection);

    if (Wait(std::chrono::steady_clock::now() + Timeout, false) != Woken::Ended)
        return Fail("did not end in time after the close request");
    // What it left running in its group, if anything; before the wait, so that the group's
    // id cannot have been taken by another.
    kill(-Child, SIGKILL);
    int Status = 0;
    rusage Usage{};
    if (wait4(Child, &Status, 0, &Usage) != Child)
        return 2;
    xcb_disconnect(Connection);
    std::printf("%.2f %ld %d\n", Milliseconds, Usage.ru_maxrss, WIFEXITED(Status) ? WEXITSTATUS(Status) : -1);
    return 0;
}
