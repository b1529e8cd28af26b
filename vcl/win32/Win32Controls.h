// SPDX-License-Identifier: MIT
// The native windows behind the core's form and controls: a top-level window of the form's
// class, an EDIT, an owner-drawn STATIC and a BUTTON that never takes the focus.
#pragma once

#include "Buttons.h"
#include "Forms.h"
#include "Win32Api.h"
#include "Win32ControlIds.h"

#include <vector>

struct IAccPropServices;
class TWin32Control;

// Takes down the window classes the forms registered, and frees their icons.
void UnregisterFormClasses();

class TWin32Form : public TWindowPeer
{
public:
    // Quit ends the message loop when the window goes: the main form's.
    TWin32Form(TForm& Form, IAccPropServices* AccProps);
    TWin32Form(const TWin32Form&) = delete;
    TWin32Form& operator=(const TWin32Form&) = delete;
    ~TWin32Form() override;

    HWND Handle() const { return FHandle; }
    const TForm& Form() const { return FForm; }
    IAccPropServices* AccProps() const { return FAccProps; }
    UINT Dpi() const { return FDpi; }
    HFONT Font() const { return FFont; }
    // True while the form hands the focus back on reactivation, which keeps a field as it
    // was left instead of selecting it anew.
    bool RestoringFocus() const { return FRestoringFocus; }
    // Set by the loop for the window it runs: its going ends the loop.
    void SetQuitOnDestroy(bool Quit) { FQuitOnDestroy = Quit; }

    String Text() const override;
    void SetText(const String& Text) override;
    void SetTabOrder(const std::vector<TControlPeer*>& Stops) override;

    // The control peers register while they live, so that a change of density moves them.
    void Register(TWin32Control& Control);
    void Unregister(TWin32Control& Control);

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L) noexcept;
    LRESULT Dispatch(UINT Message, WPARAM W, LPARAM L);
    void Layout(UINT Dpi, const RECT* Suggested);
    SIZE FrameSize(UINT Dpi) const; // the window's size for the described client area at Dpi
    void SetIcons(UINT Dpi);
    void RestoreFocus();

    TForm& FForm;
    IAccPropServices* FAccProps;
    HWND FHandle = nullptr;
    std::vector<TWin32Control*> FControls;
    std::vector<HWND> FTabStops;
    UINT FDpi = USER_DEFAULT_SCREEN_DPI;
    HFONT FFont = nullptr;
    HICON FBigIcon = nullptr;
    HICON FSmallIcon = nullptr;
    HWND FLastFocus = nullptr;
    bool FRestoringFocus = false;
    bool FQuitOnDestroy = false;
};

// A child window of the form, subclassed so that the peer learns of its window's end.
class TWin32Control : public TControlPeer
{
public:
    TWin32Control(TWin32Form& Form, TControl& Control, const wchar_t* Class, DWORD Style, DWORD ExStyle);
    TWin32Control(const TWin32Control&) = delete;
    TWin32Control& operator=(const TWin32Control&) = delete;
    ~TWin32Control() override;

    HWND Handle() const { return FHandle; }
    const TControl& Control() const { return FControl; }

    String Text() const override;
    void SetText(const String& Text) override;

    // Places the window at the form's density, in the form's font.
    void Layout(UINT Dpi, HFONT Font);

protected:
    // The control's own messages; answers false to leave one to the window class.
    virtual bool HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result);
    TWin32Form& Form() const { return FForm; }
    // An annotation set on the window, taken off again when the window goes.
    void AddProperty(const GUID& Property) { FProperties.push_back(Property); }

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id,
                                 DWORD_PTR Self) noexcept;
    void Detach();

    TWin32Form& FForm;
    TControl& FControl;
    HWND FHandle = nullptr;
    String FLastText; // what Text() answers once the window is gone
    std::vector<GUID> FProperties;
};

class TWin32Edit : public TWin32Control
{
public:
    TWin32Edit(TWin32Form& Form, TEdit& Control);

protected:
    bool HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result) override;

private:
    bool FMouseEntry = false;
};

class TWin32Label : public TWin32Control
{
public:
    TWin32Label(TWin32Form& Form, TLabel& Control);
    void SetText(const String& Text) override;
    void Draw(const DRAWITEMSTRUCT& Item) const;
};

class TWin32SpeedButton : public TWin32Control
{
public:
    TWin32SpeedButton(TWin32Form& Form, TSpeedButton& Control);

protected:
    bool HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result) override;

private:
    bool Over(LPARAM Point) const;
    void Release();
    TSpeedButton& FButton;
    bool FPressed = false;
};
