// SPDX-License-Identifier: MIT
// Edit fields and labels.
#pragma once

#include "Controls.h"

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

    // What a back-end reports when the field gets the focus, with the cause it saw. The form
    // that holds the field decides what the entry selects (TForm::SelectsOnEntry).
    virtual void Enter(TFocusEntry How)
    {
        if (FOnEnter)
            FOnEnter(*this, How);
    }
    // The whole text selected, the caret at its end.
    void SelectAll()
    {
        if (Peer())
            static_cast<TEditPeer*>(Peer())->SelectAll();
    }
    bool Fits(const TControlPeer& Peer) const override { return dynamic_cast<const TEditPeer*>(&Peer); }

private:
    friend class TForm;
    void (*FOnEnter)(TEdit& Field, TFocusEntry How) = nullptr; // bound by the form that loads it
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

    // A label known by its text is a polite live region: a screen reader reads each new text.
    // One with a name of its own is not renamed by its text, so there is nothing to read.
    bool LiveRegion() const { return AccessibleName.empty(); }
    bool Fits(const TControlPeer& Peer) const override { return dynamic_cast<const TLabelPeer*>(&Peer); }

protected:
    void TextChanged() override;
};
