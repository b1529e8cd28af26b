// SPDX-License-Identifier: MIT
// The Windows back-end's widget set: each form a top-level window of its class's name.
//
// Implemented:
// - pointer down, move, up on the button, with button, place, pointer id and kind (a pen
//   or a touch told by GetMessageExtraInfo); a double-click reported as one
// - press cancel: on the capture's loss (another window took it, the window went)
// - assistive press: BM_CLICK, MSAA's default action of a push button
// - focus causes: Tab and Shift+Tab (IsDialogMessage in the loop), a press in the field;
//   anything else unknown
// - the window's activation and the frame's focus reported, the core's focus moves made
//   with SetFocus
// - Tab wrap at the last field: IsDialogMessage, in the core's tab order
// - live region: UI Automation's LiveSetting, polite, and EVENT_OBJECT_LIVEREGIONCHANGED
// - Post: a message to a message-only window; a timer where the queue refuses it
// Left out: WM_POINTER (Windows 8) beyond what Windows turns into mouse messages.
// Not tested: what a Windows screen reader says. The tests read UI Automation's and MSAA's
// properties under Wine; no Narrator, NVDA or JAWS runs here.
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
