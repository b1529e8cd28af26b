// SPDX-License-Identifier: MIT
// The web back-end's widget set: every peer an element the page was built with, adopted
// and driven by the page's side (WebWidgetSet.js and its unit's twin beside each C++ file)
// through WebImports.h, and reporting through WebExports.h.
//
// Checklist (the same items, in the same order, atop each back-end's widget-set header):
//  [x] Pointer: down, move, up on the button, with the button and the place in form units:
//      the DOM's button, the place through brywen.event (WebEarly.js), the pointer's id; a
//      second button pressed or let go while one is held comes as a move with its button;
//      a double-click's second press is a pointerdown like the first
//  [x] Pointer: press cancelled when the platform takes the pointer's events away:
//      pointercancel and lostpointercapture of the pointer the press holds
//  [x] Assistive press: a trusted click that no pointer press came before, or a screen
//      reader's Enter or Space with its caret on the button; told once (brywen.assistive,
//      WebEarly.js) for the early script and the running page alike
//  [x] Focus: entry causes reported (Tab and Shift+Tab as the page moves them, a press on
//      the field; anything else unknown, the browser's own return of the focus included)
//  [x] Focus: the window's showing and activation reported: the showing (brywen_show); on
//      activation the browser gives the field its focus back itself, reported as an unknown
//      entry, which the core counts as the window's
//  [x] Focus: moved only through TWindowPeer::SetFocus (focus() in WebForms.js; exceptions:
//      Tab moves it itself, as the browser's own move would select the field's text, which
//      is the core's to do; the error box's OK takes and keeps it, the box's own and no
//      core control; the early script's first stop, before the core exists)
//  [x] Tab order: tabindex 0 on the core's stops, Tab and Shift+Tab moved by the page in
//      the core's order; wrap at the last stop: none, the browser takes the focus on, out
//      of the page
//  [x] Selection: SelectAll when the core says (select()); not made again in the replay
//  [x] Accessibility: names and descriptions: aria-label and a hidden note named by
//      aria-describedby, written by the page writer, the core's words told again on
//      adoption; the live region: two hidden aria-live polite regions beside the label,
//      where the core says (TLabel::LiveRegion), written at once
//  [x] Post: a task of its own (setTimeout)
//  [x] Error box: modal, stop icon, OK (a dialog shown modal, an SVG icon); measured by a
//      canvas in the box's font, in CSS pixels of the viewport; BoxComing: the live regions
//      emptied, and a field of a pasted text gives up the focus and the document its
//      selection at once
//  [x] Before the program: the early script (WebEarly.js, inlined into the page) shows the
//      first stop focused and selected and the pressed face, and records the entries, the
//      button's pointer events and the assistive presses, which the program replays through
//      the core (WebWidgetSet.js). From the core, written on the form by the page writer:
//      what an entry selects (TForm::SelectsOnEntry), the pressing button
//      (TSpeedButton::PressButton), the button's bounds in form units. Applied by the early
//      script itself, as the wasm is not there yet: the window's first stop as it shows
//      (TForm::WindowFocused; the stop the page writer names, the tab order's first); the
//      hit test against those bounds, through the running page's brywen.event
//      (TSpeedButton::Contains, in JavaScript only there); one pointer at a time, the face
//      pressed while the pressing pointer is over the button and raised on its release or
//      cancel (TSpeedButton::PointerDown, PointerMove, PointerUp, PointerCancel)
//  [ ] Left out: pen pressure and hover
//  Not tested: a real touch screen or pen (WebDriver's touch in Chromium and Firefox only;
//      WebKitGTK's sends a mouse); a phone's browser (Chromium's emulation and a coarse
//      Firefox only); the page's activation in another tab or window; a screen reader other
//      than Orca, and Orca in WebKitGTK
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
