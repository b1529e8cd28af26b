// SPDX-License-Identifier: MIT
// The speed button: a raised face that never takes the keyboard focus.
#pragma once

#include "Controls.h"

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// One pointer event as the platform delivered it to the button's peer. A touch or a pen's
// contact is the left button. X and Y are in the form's units (the description's pixels,
// at 96 to the inch) from the top left of the form's client area.
struct TPointerEvent
{
    TMouseButton Button = TMouseButton::mbLeft; // of a down or an up; a move's is not read
    int X = 0;
    int Y = 0;
    int PointerId = 0; // the platform's, to tell two pointers apart
};

class TSpeedButtonPeer : public TControlPeer
{
public:
    // The face: pressed or raised.
    virtual void SetDown(bool Down) = 0;
};

// The back-end reports raw input; the button decides the hit, the click and the face. Only
// the left button (a touch, a pen) works it, one pointer at a time: pressed on the button
// and released over it, the face pressed while it is held there. A back-end reports a
// double-click's second press as a press like any other. The press is cancelled when the back-end loses the
// pointer's events and when the peer goes.
//
// An assistive press is a click that no pointer press came before: a screen reader's
// default action, or whatever the platform's accessibility API calls it.
class TSpeedButton : public TControl
{
public:
    TSpeedButton() : TControl(TControlKind::ckSpeedButton) {}

    // The one button that presses it (a touch or a pen's contact is reported as it).
    static constexpr TMouseButton PressButton = TMouseButton::mbLeft;

    // Bound by the form, which hands on whatever the handler raises: nothing unwinds into
    // a back-end's frames.
    TNotifyEvent OnClick;

    // What a back-end reports. While Pressed(), it keeps the pressing pointer's events for
    // the button (captures it), so that the release is reported wherever it happens.
    virtual void PointerDown(const TPointerEvent& Event);
    virtual void PointerMove(const TPointerEvent& Event);
    virtual void PointerUp(const TPointerEvent& Event);
    // The pointer's events taken away: the capture lost, a touch cancelled, the window
    // deactivated or hidden.
    virtual void PointerCancel();
    virtual void AssistivePress() noexcept { Click(); }

    // Whether a point in the form's units is on the button.
    bool Contains(int X, int Y) const
    {
        return X >= Left && X < Left + Width && Y >= Top && Y < Top + Height;
    }
    bool Pressed() const { return FPressed; }
    bool Down() const { return FDown; }
    bool Fits(const TControlPeer& Peer) const override
    {
        return dynamic_cast<const TSpeedButtonPeer*>(&Peer);
    }

    void Click() noexcept
    {
        if (OnClick)
            OnClick(this);
    }

protected:
    void PeerChanged() override;

private:
    void ShowDown(bool Down);

    bool FPressed = false;
    int FPointerId = 0; // the pointer that holds the press
    bool FDown = false;
};
