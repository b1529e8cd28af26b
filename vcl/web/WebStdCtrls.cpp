// SPDX-License-Identifier: MIT
#include "WebStdCtrls.h"

#include "WebExports.h"

// Connects the page's fields and labels to the core's controls, and translates the page's number
// for how a field got the focus into the core's entry cause.
TWebEdit::TWebEdit(TEdit& Control)
    : TWebPeer(brywen_edit(Control.Name.data(), Length(Control.Name), this)), FControl(Control)
{}

void TWebEdit::Entered(int How)
{
    FControl.Enter(How == 0   ? TFocusEntry::feKeyboard
                   : How == 1 ? TFocusEntry::fePointer
                              : TFocusEntry::feUnknown);
}

// No peer address is handed over, unlike the field's: the label takes no reports.
TWebLabel::TWebLabel(const TLabel& Control)
    : TWebPeer(brywen_label(Control.Name.data(), Length(Control.Name), Control.LiveRegion()))
{}

void brywen_enter(TWebEdit* Peer, int How) noexcept
{
    Peer->Entered(How);
}
