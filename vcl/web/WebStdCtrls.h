// SPDX-License-Identifier: MIT
// The fields and labels: an input that reports how it got the focus, and a line of text.
#pragma once

#include "StdCtrls.h"
#include "WebControls.h"

// The page reports how the focus came to the field; the core says whether it selects.
class TWebEdit : public TWebPeer<TEditPeer>
{
public:
    explicit TWebEdit(TEdit& Control);
    void SelectAll() override { brywen_select_all(Id()); }
    // The page's report, with its cause (WebExports.h).
    void Entered(int How);

private:
    TEdit& FControl;
};

// The result line: where the core makes it a live region, the page announces each of its
// texts through live regions beside it.
class TWebLabel : public TWebPeer<TLabelPeer>
{
public:
    explicit TWebLabel(const TLabel& Control);
    void Announce() override { brywen_announce(Id()); }
};
