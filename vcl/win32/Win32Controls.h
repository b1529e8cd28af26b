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
    TWin32ChildWindow(TWin32Form& Form, const TControl& Control, const wchar_t* Class, DWORD Style,
                      DWORD ExStyle);
    TWin32ChildWindow(const TWin32ChildWindow&) = delete;
    TWin32ChildWindow& operator=(const TWin32ChildWindow&) = delete;
    virtual ~TWin32ChildWindow();

    HWND Handle() const { return FHandle; }
    // The core control the window stands for, whose bounds it takes.
    virtual const TControl& Control() const = 0;

    // Places the window at the form's density, in the form's font.
    void Layout(UINT Dpi, HFONT Font);
    // Paints an owner-drawn window; false for one that paints itself.
    virtual bool Draw(const DRAWITEMSTRUCT& /*Item*/) const { return false; }

protected:
    String ShownText() const;
    void ShowText(const String& Text);
    // The control's own messages; answers false to leave one to the window class.
    virtual bool HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result);
    TWin32Form& FormWindow() const { return FFormWindow; }
    // An annotation for screen readers, taken off again when the window goes. Without the
    // service, or where it refuses, the control goes without.
    void Annotate(const GUID& Property, const String& Text);
    void Annotate(const GUID& Property, LONG Value);

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id,
                                 DWORD_PTR Self) noexcept;
    void Detach();

    TWin32Form& FFormWindow;
    HWND FHandle = nullptr;
    String FLastText; // what the peer answers once the window is gone
    std::vector<GUID> FProperties;
};

// The peer of a core control of type TCore, of TPeer's kind, shown in a child window. Placed
// and registered once FControl is set, so that the form's relayout finds it whole.
template <class TPeer, class TCore> class TWin32Peer : public TPeer, public TWin32ChildWindow
{
public:
    TWin32Peer(TWin32Form& Form, TCore& Control, const wchar_t* Class, DWORD Style, DWORD ExStyle)
        : TWin32ChildWindow(Form, Control, Class, Style, ExStyle), FControl(Control)
    {
        Layout(Form.Dpi(), Form.Font());
        Form.Register(*this);
    }
    const TControl& Control() const override { return FControl; }
    String Text() const override { return ShownText(); }
    void SetText(const String& Text) override { ShowText(Text); }

protected:
    TCore& FControl;
};
