// SPDX-License-Identifier: MIT
#include "WebButtons.h"

#include "WebExports.h"

// Passes the page's reports on a speed button to the core's control: the page receives this peer's
// address here and hands it back with each report, and a pointer report is answered with the
// button's state.
TWebSpeedButton::TWebSpeedButton(TSpeedButton& Control)
    : TWebPeer(brywen_speed_button(Control.Name.data(), Length(Control.Name), this)), FControl(Control)
{}

bool TWebSpeedButton::Pointer(int Type, int Button, int X, int Y, int PointerId)
{
    TPointerEvent Event;
    // Any number but 1 and 2 counts as the left button.
    Event.Button = Button == 1   ? TMouseButton::mbMiddle
                   : Button == 2 ? TMouseButton::mbRight
                                 : TMouseButton::mbLeft;
    Event.X = X;
    Event.Y = Y;
    Event.PointerId = PointerId;
    switch (Type) {
    case 0:
        FControl.PointerDown(Event);
        break;
    case 1:
        FControl.PointerMove(Event);
        break;
    case 2:
        FControl.PointerUp(Event);
        break;
    // Type 3 comes here, as would any unknown number; the event's place and button are not used.
    default:
        FControl.PointerCancel();
        break;
    }
    // Asked after the control has handled the event, so a press that just began or ended is
    // already counted.
    return FControl.Pressed();
}

bool brywen_pointer(TWebSpeedButton* Peer, int Type, int Button, int X, int Y, int PointerId) noexcept
{
    return Peer->Pointer(Type, Button, X, Y, PointerId);
}

void brywen_assistive_press(TWebSpeedButton* Peer) noexcept
{
    Peer->AssistivePress();
}
