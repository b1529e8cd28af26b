// SPDX-License-Identifier: MIT
#include "QtX11Frame.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <memory>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

// Sets the _MOTIF_WM_HINTS property on the widget's native window, through the X connection Qt
// already holds; on another platform, or without a connection, it leaves early.
void SetDialogFrameHints([[maybe_unused]] QWidget* Window)
{
#if QT_CONFIG(xcb)
    auto* X11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !X11 || !X11->connection())
        return;
    xcb_connection_t* Connection = X11->connection();
    static constexpr char Name[] = "_MOTIF_WM_HINTS";
    // Waits for the server's answer. The length leaves out the terminating zero, and the reply is
    // malloc's memory, so free releases it.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Atom(
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr),
        &std::free);
    if (!Atom)
        return;
    enum : std::uint32_t { Functions = 1, Decorations = 2 };
    enum : std::uint32_t { FuncMove = 4, FuncClose = 32 };
    enum : std::uint32_t { DecorBorder = 2, DecorTitle = 8, DecorMenu = 16 };
    // The first word says which of the next two count: 1 | 2 = 3. Functions are 4 | 32 = 36,
    // decorations 2 | 8 | 16 = 26.
    const std::uint32_t Hints[5] = {Functions | Decorations, FuncMove | FuncClose,
                                    DecorBorder | DecorTitle | DecorMenu, 0, 0};
    // The atom is both the property and its type; 32 is the bits per item, 5 the items. winId()
    // makes the native window if there is none yet.
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(Window->winId()),
                        Atom->atom, Atom->atom, 32, 5, Hints);
    // xcb buffers requests; this sends the change now.
    xcb_flush(Connection);
#endif
}
