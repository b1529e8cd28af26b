// SPDX-License-Identifier: MIT
// The form's native window: a top-level window of the form's class, at the form's density,
// reporting its activation to the core, which says where the focus goes.
#pragma once

#include "Forms.h"
#include "Win32Api.h"
#include "Win32Icons.h"

#include <vector>

struct IAccPropServices;
class TWin32ChildWindow;

class TWin32Form : public TWindowPeer
{
public:
    TWin32Form(TForm& Form, IAccPropServices* AccProps);
    TWin32Form(const TWin32Form&) = delete;
    TWin32Form& operator=(const TWin32Form&) = delete;
    ~TWin32Form() override;

    HWND Handle() const { return FHandle; }
    TForm& Form() const { return FForm; }
    IAccPropServices* AccProps() const { return FAccProps; }
    UINT Dpi() const { return FDpi; }
    HFONT Font() const { return FFont; }
    // True while Tab or Shift+Tab moves the focus.
    bool KeyboardEntry() const { return FKeyboardEntry; }
    // Tab and Shift+Tab between the fields, for the message loop: true for a message it took.
    bool DialogMessage(MSG& Message);
    // Set by the loop for the window it runs: its going ends the loop.
    void SetQuitOnDestroy(bool Quit) { FQuitOnDestroy = Quit; }

    String Text() const override;
    void SetText(const String& Text) override;
    void SetTabOrder(const std::vector<TControlPeer*>& Stops) override;
    void SetFocus(TControlPeer& Control) override;

    // The control peers register while they live, so that a change of density moves them.
    void Register(TWin32ChildWindow& Control);
    void Unregister(TWin32ChildWindow& Control);

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L) noexcept;
    LRESULT Dispatch(UINT Message, WPARAM W, LPARAM L);
    void Layout(UINT Dpi, const RECT* Suggested);
    SIZE FrameSize(UINT Dpi) const; // the window's size for the described client area at Dpi
    void SetIcons(UINT Dpi);

    TForm& FForm;
    IAccPropServices* FAccProps;
    HWND FHandle = nullptr;
    std::vector<TWin32ChildWindow*> FControls;
    std::vector<HWND> FTabStops;
    UINT FDpi = USER_DEFAULT_SCREEN_DPI;
    HFONT FFont = nullptr;
    TWin32FrameIcons FIcons;
    bool FKeyboardEntry = false;
    bool FQuitOnDestroy = false;
};
