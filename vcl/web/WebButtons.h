// SPDX-License-Identifier: MIT
// The speed button: the page reports the pointer on it; the core decides the click and the face.
#pragma once

#include "Buttons.h"
#include "WebControls.h"

class TWebSpeedButton : public TWebPeer<TSpeedButtonPeer>
{
public:
    explicit TWebSpeedButton(TSpeedButton& Control);
    void SetDown(bool Down) override { brywen_set_down(Id(), Down); }
    // The page's reports (WebExports.h); Pointer answers whether the button is now pressed.
    bool Pointer(int Type, int Button, int X, int Y, int PointerId);
    void AssistivePress() { FControl.AssistivePress(); }

private:
    TSpeedButton& FControl;
};
