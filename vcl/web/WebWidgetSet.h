// SPDX-License-Identifier: MIT
// The web back-end's widget set: every peer an element the page was built with, adopted
// and driven by WebDom.js through the imports in WebWidgetSet.cpp.
//
// Implemented:
// - pointer down, move, up, cancel on the button, with its button; the place given as on
//   the button or off it, as the page measured it
// - press cancel: pointercancel and lostpointercapture
// - double-click: the browser sends a pointerdown for each press
// - assistive press: a trusted click that no pointer press on the button came before
// - focus causes: Tab and Shift+Tab (moved by the page), a pointer press; else the window's
// - Tab wrap at the last field: none, the browser takes the focus on out of the page
// - live region: role status, aria-live polite; the new text written when it is announced
// - Post: a task of its own (setTimeout)
// Left out, still decided by the page (WebDom.js, early.js): whether the pointer is over
// the button, which pointer works it, which click is a screen reader's, the first stop when
// the form shows and the return after a box (SetFocus asks nothing of the page yet), and
// the field blurred around what is posted. A pointer's kind and id are not reported.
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
    std::unique_ptr<TBoxMeasure> MeasureErrorBox() override;
    void ShowErrorBox(const String& Caption, const String& Text, std::function<void()> Closed) override;
};
