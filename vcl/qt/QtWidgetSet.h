// SPDX-License-Identifier: MIT
// The Qt back-end's widget set, and the way from a core object to the widget behind it.
#pragma once

#include "Forms.h"

#include <QWidget>

class TQtWidgetSet : public TWidgetSet
{
public:
    std::unique_ptr<TWindowPeer> CreateWindow(TForm& Form) override;
    std::unique_ptr<TControlPeer> CreatePeer(TWindowPeer& Window, TControl& Control) override;
    void Run(TWindowPeer& MainWindow) override;
    void Post(std::function<void()> Callback) override;
    std::unique_ptr<TBoxMeasure> MeasureErrorBox() override;
    void ShowErrorBox(const String& Caption, const String& Text, std::function<void()> Closed) override;
};

// The window of a form, or the widget of a control; null before it has one.
QWidget* QtWidget(const TForm* Form);
template <class W = QWidget> W* QtWidget(const TControl* Control)
{
    return dynamic_cast<W*>(Control->Peer());
}
