// SPDX-License-Identifier: MIT
// The speed button: a raised face that never takes the keyboard focus.
#pragma once

#include "Controls.h"

class TSpeedButton : public TControl
{
public:
    TNotifyEvent OnClick;

    // Back-ends call this for a left click released over the button. Runs OnClick; what it
    // raises goes to Application->HandleException and never into the caller's frames.
    void Click() noexcept;
};
