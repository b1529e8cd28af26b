// SPDX-License-Identifier: MIT
// What the page's scripts call of the program: what they report, each with the address of
// the peer it reports to (WebImports.h). Nothing raised in C++ goes back into their frames:
// the core hands whatever a handler raises to the application.
#pragma once

#include <emscripten.h>

class TWebForm;
class TWebEdit;
class TWebSpeedButton;

extern "C" {
// WebForms.cpp: the form shown, or its page given the focus again.
EMSCRIPTEN_KEEPALIVE void brywen_window_focused(TWebForm* Peer) noexcept;
// WebStdCtrls.cpp: the field got the focus. How: 0 the keyboard (the page's Tab), 1 a pointer
// press on the field; anything else is what the page cannot attribute.
EMSCRIPTEN_KEEPALIVE void brywen_enter(TWebEdit* Peer, int How) noexcept;
// WebButtons.cpp: a pointer event on the button. Type: 0 down, 1 move, 2 up, 3 the pointer's
// events taken away; Button the DOM's (0 the main one, a touch or a pen's contact; 1 the
// middle; 2 the right); X and Y in the form's units. Answers whether the button is now
// pressed, so that the page keeps the pointer's events for it.
EMSCRIPTEN_KEEPALIVE bool brywen_pointer(TWebSpeedButton* Peer, int Type, int Button, int X, int Y,
                                         int PointerId) noexcept;
// WebButtons.cpp: a trusted click that no pointer press came before.
EMSCRIPTEN_KEEPALIVE void brywen_assistive_press(TWebSpeedButton* Peer) noexcept;
// WebErrorBox.cpp: the error box closed.
EMSCRIPTEN_KEEPALIVE void brywen_box_closed() noexcept;
// WebWidgetSet.cpp: the next posted callback's turn.
EMSCRIPTEN_KEEPALIVE void brywen_run_posted() noexcept;
}
