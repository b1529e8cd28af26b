// SPDX-License-Identifier: MIT
// A control's child window in the form's window, subclassed so that the peer learns of its
// window's end; and the peer of each kind made of one.
#pragma once

#include "Controls.h"
#include "Win32Api.h"
#include "Win32Forms.h"

#include <vector>

class TWin32ChildWindow
{
public:
    TWin32ChildWindow(TWin32Form& Form, TControl& Control, const wchar_t* Class, DWORD Style, DWORD ExStyle);
    TWin32ChildWindow(const TWin32ChildWindow&) = delete;
    TWin32ChildWindow& operator=(const TWin32ChildWindow&) = delete;
    virtual ~TWin32ChildWindow();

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
template <class TPeer> class TWin32Peer : public TPeer, public TWin32ChildWindow
{
public:
    using TWin32ChildWindow::TWin32ChildWindow;
    String Text() const override { return ShownText(); }
    void SetText(const String& Text) override { ShowText(Text); }
};
