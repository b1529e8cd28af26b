// SPDX-License-Identifier: MIT
// A control's child window in the form's window, subclassed so that the peer learns of its
// window's end; and the peer of each kind made of one.
#pragma once

#include "Controls.h"
#include "Win32Api.h"
#include "Win32Form.h"

#include <vector>

class TWin32Control
{
public:
    TWin32Control(TWin32Form& Form, TControl& Control, const wchar_t* Class, DWORD Style, DWORD ExStyle);
    TWin32Control(const TWin32Control&) = delete;
    TWin32Control& operator=(const TWin32Control&) = delete;
    virtual ~TWin32Control();

    HWND Handle() const { return FHandle; }
    const TControl& Control() const { return FControl; }

    // Places the window at the form's density, in the form's font.
    void Layout(UINT Dpi, HFONT Font);
    // Paints an owner-drawn window; false for one that paints itself.
    virtual bool Draw(const DRAWITEMSTRUCT& /*Item*/) const { return false; }

protected:
    String ShownText() const;
    void ShowText(const String& Text);
    // The control's own messages; answers false to leave one to the window class.
    virtual bool HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result);
    TWin32Form& Form() const { return FForm; }
    // An annotation for screen readers, taken off again when the window goes. Without the
    // service, or where it refuses, the control goes without.
    void Annotate(const GUID& Property, const String& Text);
    void Annotate(const GUID& Property, LONG Value);

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id,
                                 DWORD_PTR Self) noexcept;
    void Detach();

    TWin32Form& FForm;
    TControl& FControl;
    HWND FHandle = nullptr;
    String FLastText; // what the peer answers once the window is gone
    std::vector<GUID> FProperties;
};

// The peer of a control of TPeer's kind, shown in a child window.
template <class TPeer> class TWin32Peer : public TPeer, public TWin32Control
{
public:
    using TWin32Control::TWin32Control;
    String Text() const override { return ShownText(); }
    void SetText(const String& Text) override { ShowText(Text); }
};
