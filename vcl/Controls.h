// SPDX-License-Identifier: MIT
// The control base class and the seam through which a back-end shows a control.
#pragma once

#include "Classes.h"

// A control's native counterpart, made by the back-end when it builds the window. Without
// one (no window at all) the control keeps its text itself.
class TControlPeer
{
public:
    virtual ~TControlPeer() = default;
    virtual String text() const = 0;
    virtual void setText(const String& Text) = 0;
};

class TControl : public TComponent
{
public:
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    String AccessibleName; // what a screen reader calls the control when its text does not say

    String text() const { return FPeer ? FPeer->text() : FText; }
    void setText(const String& Text);

    TControlPeer* Peer() const { return FPeer; }
    void SetPeer(TControlPeer* Peer) { FPeer = Peer; }

private:
    String FText;
    TControlPeer* FPeer = nullptr; // owned by the back-end's window
};
