// SPDX-License-Identifier: MIT
// The form's native window: a top-level window of the form's class, at the form's density,
// handing the focus on to its fields.
#pragma once

#include "Forms.h"
#include "Win32Api.h"

#include <vector>

struct IAccPropServices;
class TWin32Control;

class TWin32Form : public TWindowPeer
{
public:
    TWin32Form(TForm& Form, IAccPropServices* AccProps);
    TWin32Form(const TWin32Form&) = delete;
    TWin32Form& operator=(const TWin32Form&) = delete;
    ~TWin32Form() override;

    HWND Handle() const { return FHandle; }
    const TForm& Form() const { return FForm; }
    IAccPropServices* AccProps() const { return FAccProps; }
    UINT Dpi() const { return FDpi; }
    HFONT Font() const { return FFont; }
    // True while the window hands the focus to one of its controls (shown, activated again,
    // back from a box), not the keyboard or the pointer.
    bool HandingFocus() const { return FHandingFocus; }
    // Gives the focus to Control as the window's own doing.
    void HandFocus(HWND Control);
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
    bool FHandingFocus = false;
    bool FQuitOnDestroy = false;
};
