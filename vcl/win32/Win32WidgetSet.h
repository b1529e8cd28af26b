// SPDX-License-Identifier: MIT
// The Windows back-end's widget set: each form a top-level window of its class's name.
#pragma once

#include "Forms.h"
#include "Win32Api.h"

#include <deque>
#include <memory>
#include <vector>

struct IAccPropServices;
class TWin32Form;

class TWin32WidgetSet : public TWidgetSet
{
public:
    TWin32WidgetSet();
    TWin32WidgetSet(const TWin32WidgetSet&) = delete;
    TWin32WidgetSet& operator=(const TWin32WidgetSet&) = delete;
    ~TWin32WidgetSet() override;

    void CreateWindow(TForm& Form) override;
    void DestroyWindow(TForm& Form) override;
    void Run(TForm& MainForm) override;
    void QueueException(const Exception& E) override;
    void ShowErrorBox(const String& Text) override;
    String Title() const override { return FTitle; }

    // The window of a form; null before it has one and once it is closed.
    HWND Handle(const TForm& Form) const;

    // Names the screen readers announce for controls whose text does not say; null when
    // this system offers no annotation service.
    IAccPropServices* AccProps() const { return FAccProps; }

    // The next exception QueueException kept, shown from the message loop.
    void ShowQueuedException();

private:
    HWND Owner() const;

    String FTitle;
    std::vector<std::unique_ptr<TWin32Form>> FForms;
    std::deque<Exception> FQueued;
    IAccPropServices* FAccProps = nullptr;
};
