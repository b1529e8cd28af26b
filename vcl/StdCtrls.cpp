// SPDX-License-Identifier: MIT
#include "StdCtrls.h"

void TEdit::Enter(TFocusEntry How)
{
    const bool First = !FEntered;
    FEntered = true;
    const bool Select = How == TFocusEntry::feKeyboard || (How == TFocusEntry::feWindow && First);
    if (Select && Peer())
        static_cast<TEditPeer*>(Peer())->SelectAll();
}

void TLabel::TextChanged()
{
    if (LiveRegion())
        static_cast<TLabelPeer*>(Peer())->Announce();
}
