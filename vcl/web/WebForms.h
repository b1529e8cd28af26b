// SPDX-License-Identifier: MIT
// The form's window: the page's main element, its caption the document's title.
#pragma once

#include "Forms.h"
#include "WebControls.h"

class TWebForm : public TWindowPeer
{
public:
    explicit TWebForm(TForm& Form);
    String Text() const override { return FElement.Text(); }
    void SetText(const String& Text) override { FElement.SetText(Text); }
    void SetTabOrder(const std::vector<TControlPeer*>& Stops) override;
    void SetFocus(TControlPeer& Control) override;
    int Id() const { return FElement.Id; }
    // The page's report: the form shown, or the page given the focus again.
    void Focused() noexcept;

private:
    TForm& FForm;
    TElement FElement;
};
