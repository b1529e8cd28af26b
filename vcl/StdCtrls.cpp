// SPDX-License-Identifier: MIT
#include "StdCtrls.h"

// Has the peer announce each new text of a live-region label.
void TLabel::TextChanged()
{
    if (LiveRegion())
        static_cast<TLabelPeer*>(Peer())->Announce();
}
