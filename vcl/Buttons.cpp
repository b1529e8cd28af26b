// SPDX-License-Identifier: MIT
#include "Buttons.h"

void TSpeedButton::PointerDown(const TPointerEvent& Event)
{
    // While one pointer holds the press, another's is ignored.
    if (FPressed || Event.Button != PressButton || !Contains(Event.X, Event.Y))
        return;
    FPressed = true;
    FPointerId = Event.PointerId;
    ShowDown(true);
}

void TSpeedButton::PointerMove(const TPointerEvent& Event)
{
    // Sliding off the button raises the face but keeps the press, so sliding back lowers it again.
    if (FPressed && Event.PointerId == FPointerId)
        ShowDown(Contains(Event.X, Event.Y));
}

void TSpeedButton::PointerUp(const TPointerEvent& Event)
{
    if (!FPressed || Event.PointerId != FPointerId || Event.Button != PressButton)
        return;
    // The press ends before Click() runs, so the handler finds Pressed() false and the face
    // raised.
    FPressed = false;
    ShowDown(false);
    if (Contains(Event.X, Event.Y))
        Click();
}

void TSpeedButton::PointerCancel()
{
    FPressed = false;
    ShowDown(false);
}

void TSpeedButton::PeerChanged()
{
    // A press the old peer's window took with it; a new peer starts raised.
    FPressed = false;
    // Set directly, since ShowDown() could call SetDown() on the new peer.
    FDown = false;
}

void TSpeedButton::ShowDown(bool Down)
{
    if (FDown == Down)
        return;
    FDown = Down;
    if (Peer())
        static_cast<TSpeedButtonPeer*>(Peer())->SetDown(Down);
}
