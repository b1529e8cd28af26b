// SPDX-License-Identifier: MIT
#include "Buttons.h"

void TSpeedButton::MouseDown(TMouseButton Button)
{
    if (Button != TMouseButton::mbLeft || FPressed)
        return;
    FPressed = true;
    ShowDown(true);
}

void TSpeedButton::MouseMove(bool Inside)
{
    if (FPressed)
        ShowDown(Inside);
}

void TSpeedButton::MouseUp(TMouseButton Button, bool Inside)
{
    if (Button != TMouseButton::mbLeft || !FPressed)
        return;
    FPressed = false;
    ShowDown(false);
    if (Inside)
        Click();
}

void TSpeedButton::MouseCancel()
{
    FPressed = false;
    ShowDown(false);
}

void TSpeedButton::ShowDown(bool Down)
{
    if (FDown == Down)
        return;
    FDown = Down;
    if (Peer())
        static_cast<TSpeedButtonPeer*>(Peer())->SetDown(Down);
}
