// SPDX-License-Identifier: MIT
// The Qt back-end's widget set, and the way from a core object to the widget behind it.
//
// Checklist (the same items, in the same order, atop each back-end's widget-set header):
//  [x] Pointer: down, move, up on the button, with the button and the place in form units;
//      the pointer's id from the event's first point; a double-click's second press comes
//      as mouseDoubleClickEvent, which QWidget makes a press
//  [x] Pointer: press cancelled when the platform takes the pointer's events away: the
//      window's deactivation and the button's hiding (Qt has no capture to lose)
//  [x] Assistive press: the accessible press action (QAbstractButton::clicked)
//  [x] Focus: entry causes reported (Tab and Shift+Tab, a click, the window's activation;
//      anything else unknown)
//  [x] Focus: the window's showing and activation reported
//  [x] Focus: moved only through TWindowPeer::SetFocus (setFocus)
//  [x] Tab order: QWidget::setTabOrder in the core's order; wrap at the last stop: Qt's own
//      focus chain
//  [x] Selection: SelectAll when the core says (selectAll)
//  [x] Accessibility: names and descriptions as Qt's accessible name and description; the
//      live region: a status bar with a notification shown on each announcement
//      (QtAccessible.h), as Qt 6.4's AT-SPI has no live-region attributes
//  [x] Post: a queued call on the application object
//  [x] Error box: QMessageBox, critical icon, OK; measured in its font on the screen it
//      comes up on; BoxComing: not needed
//  [-] Before the program: not needed (the window is drawn by the program)
//  [ ] Left out: touch events as such (only the mouse events Qt makes of them), pen hover
//  Not tested: Wayland beyond weston's headless start and close; a real touch screen (only
//      QTest's touch device)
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
