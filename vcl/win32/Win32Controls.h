// SPDX-License-Identifier: MIT
// The native child windows behind the core's controls: an EDIT, an owner-drawn STATIC and a
// BUTTON that never takes the focus. Each is the control's peer while its window lives.
#pragma once

#include "Buttons.h"
#include "StdCtrls.h"
#include "Win32Api.h"

#include <memory>

class TWin32Control : public TControlPeer
{
public:
    TWin32Control(TControl& Control, HWND Handle) : FControl(Control), FHandle(Handle) {}
    TWin32Control(const TWin32Control&) = delete;
    TWin32Control& operator=(const TWin32Control&) = delete;

    HWND Handle() const { return FHandle; }
    TControl& Control() const { return FControl; }

    String text() const override { return WindowText(FHandle); }
    void setText(const String& Text) override;

    // The window is going: the core keeps the last text and its control the peer no more.
    virtual void Detach();

private:
    TControl& FControl;
    HWND FHandle;
};

class TWin32Edit : public TWin32Control
{
public:
    // RestoringFocus is the form's: true while it hands the focus back on reactivation,
    // which keeps the field as it was left instead of selecting it anew.
    TWin32Edit(TEdit& Control, HWND Handle, const bool& RestoringFocus);
    void Detach() override;

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id,
                                 DWORD_PTR Self) noexcept;
    const bool& FRestoringFocus;
    bool FMouseEntry = false;
};

class TWin32Label : public TWin32Control
{
public:
    TWin32Label(TLabel& Control, HWND Handle) : TWin32Control(Control, Handle) {}
    void setText(const String& Text) override;
    void Draw(const DRAWITEMSTRUCT& Item) const;
};

class TWin32SpeedButton : public TWin32Control
{
public:
    TWin32SpeedButton(TSpeedButton& Control, HWND Handle);
    void Detach() override;

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id,
                                 DWORD_PTR Self) noexcept;
    bool Over(LPARAM Point) const;
    void Release();
    bool FPressed = false;
};
