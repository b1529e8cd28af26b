// SPDX-License-Identifier: MIT
// The Windows back-end's widget set: each form a top-level window of its class's name.
#pragma once

#include "Forms.h"
#include "Win32Api.h"

#include <deque>

struct IAccPropServices;
class TWin32Form;

class TWin32WidgetSet : public TWidgetSet
{
public:
    TWin32WidgetSet();
    // With AccProps for the annotations, in place of the system's service (a test's recorder).
    explicit TWin32WidgetSet(IAccPropServices* AccProps);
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
    void RunPosted();
    // The window the boxes belong to: the one the loop runs, while it is open.
    HWND Owner() const;

    // What screen readers learn of the controls beyond their windows (names, descriptions, the
    // live region); null when this system offers no annotation service.
    IAccPropServices* FAccProps = nullptr;
    HWND FPostWindow = nullptr; // message-only: it carries what Post queues
    std::deque<std::function<void()>> FPosted;
    TWin32Form* FRunning = nullptr;
};
