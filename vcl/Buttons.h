// SPDX-License-Identifier: MIT
// The speed button: a raised face that never takes the keyboard focus.
#pragma once

#include "Controls.h"

class TSpeedButton : public TControl
{
public:
    TSpeedButton() : TControl(TControlKind::ckSpeedButton) {}

    // Bound by the form, which hands on whatever the handler raises: nothing unwinds into
    // a back-end's frames.
    TNotifyEvent OnClick;

    // Back-ends call this for a left click released over the button.
    void Click() noexcept
    {
        if (OnClick)
            OnClick(this);
    }
};
