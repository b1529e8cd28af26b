// SPDX-License-Identifier: MIT
// Starts a GUI program on the X server in DISPLAY (with no window manager), and prints the
// milliseconds from the start to its window mapped and first painted, and its peak resident
// size in KiB. Then asks the window to close and waits for the program to end.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

extern char** environ;

namespace {

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Reply(
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr),
        &std::free);
    return Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection)) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    const std::uint8_t DamageEvent = xcb_get_extension_data(Connection, &xcb_damage_id)->first_event;
    std::free(
        xcb_damage_query_version_reply(Connection, xcb_damage_query_version(Connection, 1, 1), nullptr));
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Screen->root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(Connection);

    const auto Start = std::chrono::steady_clock::now();
    pid_t Child = 0;
    if (posix_spawn(&Child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::perror("posix_spawn");
        return 2;
    }

    // Damage is watched from each top-level window's creation on, so that no paint is missed.
    std::set<xcb_window_t> Mapped;
    xcb_window_t Window = XCB_WINDOW_NONE;
    while (Window == XCB_WINDOW_NONE) {
        xcb_generic_event_t* Event = xcb_wait_for_event(Connection);
        if (!Event)
            return 2;
        const std::uint8_t Type = Event->response_type & 0x7f;
        if (Type == XCB_CREATE_NOTIFY) {
            const auto* Created = reinterpret_cast<xcb_create_notify_event_t*>(Event);
            xcb_damage_create(Connection, xcb_generate_id(Connection), Created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(Connection);
        } else if (Type == XCB_MAP_NOTIFY) {
            Mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(Event)->window);
        } else if (Type == DamageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* Damaged = reinterpret_cast<xcb_damage_notify_event_t*>(Event);
            if (Mapped.count(Damaged->drawable))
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

    int Status = 0;
    rusage Usage{};
    if (wait4(Child, &Status, 0, &Usage) != Child)
        return 2;
    xcb_disconnect(Connection);
    std::printf("%.2f %ld %d\n", Milliseconds, Usage.ru_maxrss, WIFEXITED(Status) ? WEXITSTATUS(Status) : -1);
    return 0;
}
