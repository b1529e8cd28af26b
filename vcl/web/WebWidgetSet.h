// SPDX-License-Identifier: MIT
// The web back-end's widget set: every peer an element of the page, made and driven by
// WebDom.js through the imports below.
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
