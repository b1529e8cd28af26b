// SPDX-License-Identifier: MIT
// The frame an X11 window manager gives the form.
#pragma once

class QWidget;

// Qt asks X11 window managers for a resizable frame whatever the size limits; this asks
// for a dialog frame that offers moving and closing only. Elsewhere it does nothing.
void SetDialogFrameHints(QWidget* Window);
