// SPDX-License-Identifier: MIT
// Edit fields and labels.
#pragma once

#include "Controls.h"
#include "Look.h"

// How the focus came to a field, as the back-end saw it.
enum class TFocusEntry {
    feKeyboard, // Tab or Shift+Tab
    fePointer,  // a click or a touch in the field
    feWindow,   // handed on by the window: shown, activated again, or back from a box over it
    feUnknown,  // what the platform cannot attribute: a screen reader's move, a script's focus
};

class TEditPeer : public TControlPeer
{
public:
    virtual void SelectAll() = 0;
};

// No length limit and no filter: whatever is typed is the Calculate action's to judge.
class TEdit : public TControl
{
public:
    TEdit() : TControl(TControlKind::ckEdit) {}

    // What a back-end reports when the field gets the focus. A field entered from the
    // keyboard has its whole text selected, so typing replaces it; so has the first field a
    // shown window hands the focus to. A click keeps the caret where it was clicked, and a
    // field the window hands back is as it was left. A focus of unknown cause counts as the
    // window's, as does whatever comes while the core moves the focus itself.
    virtual void Enter(TFocusEntry How);
    bool Fits(const TControlPeer& Peer) const override { return dynamic_cast<const TEditPeer*>(&Peer); }

private:
    bool FEntered = false;
};

class TLabelPeer : public TControlPeer
{
public:
    // Tells screen readers that the label's text, which is its name, has changed.
    virtual void Announce() = 0;
};

// One line, never resized: a text wider than the label is cut off.
class TLabel : public TControl
{
public:
    TLabel() : TControl(TControlKind::ckLabel) {}
    TAlignment Alignment = TAlignment::taLeftJustify;

    bool LiveRegion() const { return IsLiveRegion(AccessibleName); }
    bool Fits(const TControlPeer& Peer) const override { return dynamic_cast<const TLabelPeer*>(&Peer); }

protected:
    void TextChanged() override;
};
