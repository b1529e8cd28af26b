// SPDX-License-Identifier: MIT
// The web back-end's widget set: every peer an element the page was built with, adopted
// and driven by the page's side (WebWidgetSet.js and its unit's twin beside each C++ file)
// through WebImports.h, and reporting through WebExports.h.
//
// Implemented:
// - pointer down, move, up, cancel on the button, with the DOM's button, the place in the
//   form's units, the pointer's id and kind (mouse, touch, pen)
// - press cancel: pointercancel and lostpointercapture of the pointer the press holds; the
//   peer's going is the core's
// - double-click: the browser sends a pointerdown for each press, reported as it comes
// - assistive press: a trusted click that no pointer press came before
// - focus causes: Tab and Shift+Tab (moved by the page), a press on the field; anything
//   else unknown; the form's showing reported, the core's focus moves made with focus()
// - Tab wrap at the last field: none, the browser takes the focus on out of the page
// - live region: role status, aria-live polite, as the core says; its text written at once
// - Post: a task of its own (setTimeout); a box coming: the field gives up the focus, and
//   the document its selection, at once
// - before the program comes: the early script (WebEarly.js) shows the first tab stop
//   (named by the page writer) focused and selected and the pressed face by the core's
//   rules, and records entries, pointer events and clicks, which the program replays
//   through the core (WebReplay.js)
// Left out: pen pressure and hover; a pointer's double-click flag (the DOM gives none for
// a press).
#pragma once

#include "Forms.h"

class TWebWidgetSet : public TWidgetSet
{
public:
    std::unique_ptr<TWindowPeer> CreateWindow(TForm& Form) override;
    std::unique_ptr<TControlPeer> CreatePeer(TWindowPeer& Window, TControl& Control) override;
    // The browser runs the loop: this shows the window and leaves main without unwinding it,
    // so that the form lives on while the page does.
    void Run(TWindowPeer& MainWindow) override;
    void Post(std::function<void()> Callback) override;
    void BoxComing() override;
    std::unique_ptr<TBoxMeasure> MeasureErrorBox() override;
    void ShowErrorBox(const String& Caption, const String& Text, std::function<void()> Closed) override;
};
