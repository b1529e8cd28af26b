// SPDX-License-Identifier: MIT
#include "Controls.h"

void TControl::SetText(const String& Text)
{
    if (!FPeer) {
        FText = Text;
        return;
    }
    FPeer->SetText(Text);
    TextChanged();
}

void TControl::SetPeer(std::unique_ptr<TControlPeer> Peer)
{
    // SetText() bypasses FText while a peer is attached, so the current text is fetched before
    // that peer goes.
    if (FPeer)
        FText = FPeer->Text();
    FPeer = std::move(Peer);
    PeerChanged();
}
