// SPDX-License-Identifier: MIT
// The fields and labels: an EDIT, and an owner-drawn STATIC.
#pragma once

#include "StdCtrls.h"
#include "Win32Controls.h"

class TWin32Edit : public TWin32Peer<TEditPeer, TEdit>
{
public:
    TWin32Edit(TWin32Form& Form, TEdit& Control);
    void SelectAll() override;

protected:
    bool HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result) override;

private:
    // True only while DefSubclassProc handles a press or context-menu message, so a WM_SETFOCUS
    // nested in that call reports fePointer.
    bool FPointerEntry = false;
};

class TWin32Label : public TWin32Peer<TLabelPeer, const TLabel>
{
public:
    TWin32Label(TWin32Form& Form, TLabel& Control);
    void SetText(const String& Text) override;
    void Announce() override;
    // Fills the whole rectangle before drawing the text transparently; without that, a shorter
    // text would leave the old one showing.
    bool Draw(const DRAWITEMSTRUCT& Item) const override;
};
