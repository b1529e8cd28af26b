// SPDX-License-Identifier: MIT
// The speed button: a BUTTON that never takes the focus, worked by the core.
#pragma once

#include "Buttons.h"
#include "Win32Controls.h"

class TWin32SpeedButton : public TWin32Peer<TSpeedButtonPeer, TSpeedButton>
{
public:
    TWin32SpeedButton(TWin32Form& Form, TSpeedButton& Control);
    void SetDown(bool Down) override;

protected:
    bool HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result) override;

private:
    TPointerEvent Pointer(LPARAM Point, TMouseButton Button) const;
    bool FReleasing = false; // letting the capture go once the press is done
};
