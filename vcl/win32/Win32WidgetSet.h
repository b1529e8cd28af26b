// SPDX-License-Identifier: MIT
// The Windows back-end's widget set: each form a top-level window of its class's name.
//
// Checklist (the same items, in the same order, atop each back-end's widget-set header):
//  [x] Pointer: down, move, up on the button, with the button and the place in form units
//      (the window's pixels at the form's density); the pointer's id from
//      GetMessageExtraInfo's mark of a pen or a touch, else the one mouse; a double-click's
//      second press (WM_LBUTTONDBLCLK) reported as a press
//  [x] Pointer: press cancelled when the platform takes the pointer's events away: the
//      capture's loss (another window took it, the window went)
//  [x] Assistive press: BM_CLICK, MSAA's default action of a push button
//  [x] Focus: entry causes reported (Tab and Shift+Tab through IsDialogMessage in the loop,
//      a press in the field; anything else unknown)
//  [x] Focus: the window's showing and activation reported, and the frame's own focus
//  [x] Focus: moved only through TWindowPeer::SetFocus (::SetFocus; exception: the button
//      refuses the focus itself, as no BUTTON style never takes it and a program's or a
//      screen reader's SetFocus can still give it; on WM_SETFOCUS it asks the core first,
//      and only where the core has nowhere to put it hands the focus to the frame, which
//      the seam cannot name, within the message)
//  [x] Tab order: WS_TABSTOP and the windows' Z order in the core's order; wrap at the last
//      stop: IsDialogMessage's, back to the first
//  [x] Selection: SelectAll when the core says (EM_SETSEL)
//  [x] Accessibility: names and descriptions through IAccPropServices; the live region: UI
//      Automation's LiveSetting, polite, and EVENT_OBJECT_LIVEREGIONCHANGED
//  [x] Post: a message to a message-only window; a timer where the queue refuses it
//  [x] Error box: MessageBoxW, MB_ICONSTOP, OK; measured in the message font at the
//      window's density, on its monitor's work area; BoxComing: not needed
//  [-] Before the program: not needed (the window is drawn by the program)
//  [ ] Left out: WM_POINTER (Windows 8) beyond what Windows turns into mouse messages
//  Not tested: what a Windows screen reader says (the tests read UI Automation's and MSAA's
//      properties under Wine; no Narrator, NVDA or JAWS runs here); a real touch screen or
//      pen (SendInput's marked mouse messages only)
#pragma once

#include "Forms.h"
#include "Win32Api.h"

#include <deque>

struct IAccPropServices;
class TWin32Form;

class TWin32WidgetSet : public TWidgetSet
{
public:
    // Takes the system's annotation service (CLSID_AccPropServices) where COM offers one.
    TWin32WidgetSet();
    TWin32WidgetSet(const TWin32WidgetSet&) = delete;
    TWin32WidgetSet& operator=(const TWin32WidgetSet&) = delete;
    ~TWin32WidgetSet() override;

    std::unique_ptr<TWindowPeer> CreateWindow(TForm& Form) override;
    std::unique_ptr<TControlPeer> CreatePeer(TWindowPeer& Window, TControl& Control) override;
    void Run(TWindowPeer& MainWindow) override;
    void Post(std::function<void()> Callback) override;
    std::unique_ptr<TBoxMeasure> MeasureErrorBox() override;
    void ShowErrorBox(const String& Caption, const String& Text, std::function<void()> Closed) override;

    // The window of a form; null before it has one and once it is closed.
    static HWND Handle(const TForm& Form);

private:
    static LRESULT CALLBACK PostedProc(HWND Window, UINT Message, WPARAM W, LPARAM L) noexcept;
    static void CALLBACK RetryProc(HWND Window, UINT Message, UINT_PTR Timer, DWORD Time) noexcept;
    void RunPosted();
    // The window the boxes belong to: the one the loop runs, while it is open.
    HWND Owner() const;

    // What screen readers learn of the controls beyond their windows (names, descriptions, the
    // live region); null when this system offers no annotation service.
    IAccPropServices* FAccProps = nullptr;
    HWND FPostWindow = nullptr; // message-only: it carries what Post queues
    std::deque<std::function<void()>> FPosted;
    UINT_PTR FRetryTimer = 0;
    TWin32Form* FRunning = nullptr;
};
