// SPDX-License-Identifier: MIT
#include "StdCtrls.h"
#include "Forms.h"

void TEdit::Enter(TFocusEntry How)
{
    if (How == TFocusEntry::feUnknown || (Form() && Form()->MovingFocus()))
        How = TFocusEntry::feWindow;
    if (Form())
        Form()->Entered(*this);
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
