// SPDX-License-Identifier: MIT
#include "WebForms.h"

#include "WebExports.h"

// Ties a form to its element on the page: tab order and focus go out as element numbers, and the
// page's focus reports come back through the address given here.
TWebForm::TWebForm(TForm& Form)
    : FForm(Form), FElement(brywen_window(Form.Name.data(), Length(Form.Name), Form.Caption.data(),
                                          Length(Form.Caption), Form.ClientWidth, Form.ClientHeight, this))
{}

void TWebForm::SetFocus(TControlPeer& Control)
{
    // A cast across from the peer's interface to its element; a peer that is no TWebElement would
    // raise std::bad_cast.
    brywen_focus(dynamic_cast<TWebElement&>(Control).Id());
}

void TWebForm::SetTabOrder(const std::vector<TControlPeer*>& Stops)
{
    std::vector<int> Ids;
    for (TControlPeer* Stop : Stops)
        Ids.push_back(dynamic_cast<TWebElement&>(*Stop).Id());
    brywen_tab_order(FElement.Id, Ids.data(), static_cast<int>(Ids.size()));
}

void TWebForm::Focused() noexcept
{
    // An exception leaving a noexcept function would end the program, so it stops here.
    try {
        FForm.WindowFocused();
    } catch (...) {
        // Moving the focus raises nothing of the page's; left is running out of memory.
    }
}

void brywen_window_focused(TWebForm* Peer) noexcept
{
    Peer->Focused();
}
