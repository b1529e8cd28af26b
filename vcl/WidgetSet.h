// SPDX-License-Identifier: MIT
// The seam: everything a back-end supplies, and nothing else. What the program decides
// (what a box says, where its lines break, when it comes up, a click, a hit, a selection,
// where the focus goes) stays in the core. A back-end reports raw input to the controls
// (TSpeedButton's pointer calls, TEdit::Enter) and to the form (TForm::WindowFocused).
#pragma once

#include "Controls.h"

#include <functional>
#include <memory>
#include <vector>

class TForm;

// A form's native window, made for a loaded form; its text is the caption.
class TWindowPeer : public TControlPeer
{
public:
    // Tab and Shift+Tab go through these, in this order.
    virtual void SetTabOrder(const std::vector<TControlPeer*>& Stops) = 0;
    // Moves the keyboard focus to one of the window's controls: the core's one way to ask.
    // The entry the back-end then reports is counted as the window's.
    virtual void SetFocus(TControlPeer& Control) = 0;
};

// How the error box measures: in the pixels of the screen it comes up on.
class TBoxMeasure
{
public:
    virtual ~TBoxMeasure() = default;
    // The width of Text in the box's font.
    virtual int TextWidth(std::u16string_view Text) const = 0;
    // What the screen leaves usable; for a box that spans it, what it leaves the box's lines.
    virtual int ScreenWidth() const = 0;
    virtual int PixelsPerInch() const = 0;
    // A phone's box takes the screen's width, not a window's share of it.
    virtual bool SpansScreen() const { return false; }
};

class TWidgetSet
{
public:
    virtual ~TWidgetSet() = default;

    // The window of Form as it is described, placed and sized, not shown yet.
    virtual std::unique_ptr<TWindowPeer> CreateWindow(TForm& Form) = 0;
    // The native counterpart of one control of that window, made for the control's kind,
    // with the control's text. The core releases every control's peer before the window's.
    virtual std::unique_ptr<TControlPeer> CreatePeer(TWindowPeer& Window, TControl& Control) = 0;

    // Shows the window and runs the message loop until it is closed.
    virtual void Run(TWindowPeer& MainWindow) = 0;
    // Runs Callback from the message loop, once the event now being handled is done with;
    // never before this returns. What it does is the core's: a back-end assumes nothing.
    virtual void Post(std::function<void()> Callback) = 0;
    // An error box is posted, to come up once the event now being handled is done with: what
    // it will take the focus from may give it up now (the page's field, which would cost the
    // browser every frame until then with a pasted megabyte in it). Most back-ends need nothing.
    virtual void BoxComing() {}

    virtual std::unique_ptr<TBoxMeasure> MeasureErrorBox() = 0;
    // A modal box with the stop icon, Text and one OK button. Closed runs once it is closed:
    // before this returns where the box runs a loop of its own, later where it cannot.
    virtual void ShowErrorBox(const String& Caption, const String& Text, std::function<void()> Closed) = 0;
};
