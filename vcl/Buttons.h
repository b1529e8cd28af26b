// SPDX-License-Identifier: MIT
// The speed button: a raised face that never takes the keyboard focus.
#pragma once

#include "Controls.h"

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TSpeedButtonPeer : public TControlPeer
{
public:
    // The face: pressed or raised.
    virtual void SetDown(bool Down) = 0;
};

// The back-end reports the pointer; the button decides the click and the face. Only the left
// button works it: pressed on the button and released over it, the face pressed while it is
// held there.
class TSpeedButton : public TControl
{
public:
    TSpeedButton() : TControl(TControlKind::ckSpeedButton) {}

    // Bound by the form, which hands on whatever the handler raises: nothing unwinds into
    // a back-end's frames.
    TNotifyEvent OnClick;

    // A press on the button. A back-end keeps the pointer's events for the button while
    // Pressed(), so that the release is reported wherever it happens.
    void MouseDown(TMouseButton Button);
    // While pressed: the pointer over the button or not.
    void MouseMove(bool Inside);
    void MouseUp(TMouseButton Button, bool Inside);
    // The press taken away: the pointer captured elsewhere, a touch cancelled, the window gone.
    void MouseCancel();
    // A screen reader's press, through the accessibility API's default action.
    void AccessibleClick() noexcept { Click(); }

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

private:
    void ShowDown(bool Down);

    bool FPressed = false;
    bool FDown = false;
};
