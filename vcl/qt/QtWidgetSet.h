// SPDX-License-Identifier: MIT
// The Qt back-end's widget set, and the way from a core object to the widget behind it.
//
// Implemented:
// - pointer down, move, up on the button, with button, place, pointer id and kind (from
//   the event's pointing device: a finger a touch, a pen or an eraser a pen); a
//   double-click reported as one
// - press cancel: on the window's deactivation and on hiding (Qt has no capture to lose)
// - assistive press: the accessible press action (QAbstractButton::clicked)
// - focus causes: Tab and Shift+Tab, a click, the window's activation; anything else unknown
// - the window's activation reported, the core's focus moves made with setFocus
// - Tab wrap at the last field: Qt's own focus chain, in the core's tab order
// - live region: none in Qt 6.4's AT-SPI; the label is renamed on each announcement
// - Post: a queued call on the application object
// Left out: touch events as such (only the mouse events Qt makes of them), pen hover.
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
