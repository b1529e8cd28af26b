// SPDX-License-Identifier: MIT
// The control base class and the peer through which a back-end shows a control.
#pragma once

#include "Classes.h"
#include "FormDescription.h"

#include <memory>

class TForm;

// A control's native counterpart, made by the back-end when the window is built. Without
// one (no window at all) the control keeps its text itself.
class TControlPeer
{
public:
    virtual ~TControlPeer() = default;
    virtual String Text() const = 0;
    virtual void SetText(const String& Text) = 0;
};

class TControl : public TComponent
{
public:
    explicit TControl(TControlKind Kind) : Kind(Kind) {}

    const TControlKind Kind;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    String AccessibleName;        // what a screen reader calls the control when its text does not say
    String AccessibleDescription; // what a screen reader adds about how to use it

    String Text() const { return FPeer ? FPeer->Text() : FText; }
    void SetText(const String& Text);

    TControlPeer* Peer() const { return FPeer.get(); }
    // Takes the peer (which starts with the control's text), or gives it up, keeping its
    // last text.
    void SetPeer(std::unique_ptr<TControlPeer> Peer);
    // Whether Peer is of the kind this control draws through.
    virtual bool Fits(const TControlPeer& Peer) const = 0;

    // The form that loaded the control; null for one made on its own.
    TForm* Form() const { return FForm; }

protected:
    // A new text shown by the peer.
    virtual void TextChanged() {}
    // A peer taken or given up.
    virtual void PeerChanged() {}

private:
    friend class TForm;
    String FText;
    std::unique_ptr<TControlPeer> FPeer;
    TForm* FForm = nullptr;
};
