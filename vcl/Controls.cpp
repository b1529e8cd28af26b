// SPDX-License-Identifier: MIT
#include "Controls.h"

void TControl::setText(const String& Text)
{
    if (FPeer)
        FPeer->setText(Text);
    else
        FText = Text;
}

void TControl::SetPeer(std::unique_ptr<TControlPeer> Peer)
{
    if (FPeer)
        FText = FPeer->text();
    FPeer = std::move(Peer);
}
