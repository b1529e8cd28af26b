// SPDX-License-Identifier: MIT
#include "Win32Controls.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR SubclassId = 1;

POINT PointOf(LPARAM L)
{
    // Signed: on a second monitor to the left, or while captured, the pointer may be negative.
    return {static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L))};
}

} // namespace

String WindowText(HWND Window)
{
    const int Length = GetWindowTextLengthW(Window);
    if (Length <= 0)
        return {};
    std::wstring Text(static_cast<std::size_t>(Length) + 1, L'\0');
    const int Copied = GetWindowTextW(Window, Text.data(), Length + 1);
    Text.resize(static_cast<std::size_t>(Copied > 0 ? Copied : 0));
    return FromWide(Text);
}

void TWin32Control::setText(const String& Text)
{
    SetWindowTextW(FHandle, ToWide(Text).c_str());
}

void TWin32Control::Detach()
{
    // The control lets go of the peer whatever happens: the peer does not outlive its window.
    String Last;
    try {
        Last = text();
    } catch (...) {
    }
    FControl.SetPeer(nullptr);
    try {
        FControl.setText(Last);
    } catch (...) {
    }
}

TWin32Edit::TWin32Edit(TEdit& Control, HWND Handle, const bool& RestoringFocus)
    : TWin32Control(Control, Handle), FRestoringFocus(RestoringFocus)
{
    SendMessageW(Handle, EM_SETLIMITTEXT, 0, 0); // 0: as long as the system allows
    SetWindowSubclass(Handle, Proc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void TWin32Edit::Detach()
{
    RemoveWindowSubclass(Handle(), Proc, SubclassId);
    TWin32Control::Detach();
}

LRESULT CALLBACK TWin32Edit::Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR /*Id*/,
                                  DWORD_PTR Self) noexcept
{
    auto& Edit = *reinterpret_cast<TWin32Edit*>(Self);
    switch (Message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_CONTEXTMENU: {
        // A field entered with the mouse keeps the caret where it was clicked.
        Edit.FMouseEntry = true;
        const LRESULT Result = DefSubclassProc(Window, Message, W, L);
        Edit.FMouseEntry = false;
        return Result;
    }
    case WM_SETFOCUS: {
        const LRESULT Result = DefSubclassProc(Window, Message, W, L);
        // Entered from the keyboard (Tab, the first focus): typing replaces the whole text.
        if (!Edit.FMouseEntry && !Edit.FRestoringFocus)
            SendMessageW(Window, EM_SETSEL, 0, -1);
        return Result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(Window, Proc, SubclassId);
        break;
    }
    return DefSubclassProc(Window, Message, W, L);
}

void TWin32Label::setText(const String& Text)
{
    TWin32Control::setText(Text);
    InvalidateRect(Handle(), nullptr, TRUE);
    // The label's text is its name: screen readers read the new result line.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void TWin32Label::Draw(const DRAWITEMSTRUCT& Item) const
{
    UINT Format = DT_SINGLELINE | DT_NOPREFIX | DT_TOP;
    switch (static_cast<const TLabel&>(Control()).Alignment) {
    case TAlignment::taCenter:
        Format |= DT_CENTER;
        break;
    case TAlignment::taRightJustify:
        Format |= DT_RIGHT;
        break;
    case TAlignment::taLeftJustify:
        break;
    }
    RECT Rect = Item.rcItem;
    const HDC DC = Item.hDC;
    // The parent's background, whether a brush or a system colour index + 1.
    FillRect(DC, &Rect,
             reinterpret_cast<HBRUSH>(GetClassLongPtrW(GetParent(Item.hwndItem), GCLP_HBRBACKGROUND)));
    const auto Font = reinterpret_cast<HFONT>(SendMessageW(Item.hwndItem, WM_GETFONT, 0, 0));
    const HGDIOBJ OldFont = Font ? SelectObject(DC, Font) : nullptr;
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, GetSysColor(COLOR_WINDOWTEXT));
    // One line, never wrapped: a wider text stays centred and is clipped at both edges.
    const std::wstring Text = ToWide(text());
    DrawTextW(DC, Text.c_str(), static_cast<int>(Text.size()), &Rect, Format);
    if (OldFont)
        SelectObject(DC, OldFont);
}

TWin32SpeedButton::TWin32SpeedButton(TSpeedButton& Control, HWND Handle) : TWin32Control(Control, Handle)
{
    SetWindowSubclass(Handle, Proc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void TWin32SpeedButton::Detach()
{
    RemoveWindowSubclass(Handle(), Proc, SubclassId);
    TWin32Control::Detach();
}

bool TWin32SpeedButton::Over(LPARAM Point) const
{
    RECT Client;
    GetClientRect(Handle(), &Client);
    return PtInRect(&Client, PointOf(Point)) != FALSE;
}

void TWin32SpeedButton::Release()
{
    FPressed = false;
    SendMessageW(Handle(), BM_SETSTATE, FALSE, 0);
    if (GetCapture() == Handle())
        ReleaseCapture();
}

// The mouse alone works the button, and only its left button: the BUTTON class's own
// handling would take the focus and answer the space bar.
LRESULT CALLBACK TWin32SpeedButton::Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR /*Id*/,
                                         DWORD_PTR Self) noexcept
{
    auto& Button = *reinterpret_cast<TWin32SpeedButton*>(Self);
    switch (Message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // a quick second click is a click of its own
        Button.FPressed = true;
        SetCapture(Window);
        SendMessageW(Window, BM_SETSTATE, TRUE, 0);
        return 0;
    case WM_MOUSEMOVE:
        if (!Button.FPressed)
            break; // hot tracking of the themed face
        SendMessageW(Window, BM_SETSTATE, Button.Over(L) ? TRUE : FALSE, 0);
        return 0;
    case WM_LBUTTONUP:
        if (Button.FPressed) {
            const bool Inside = Button.Over(L);
            Button.Release();
            if (Inside)
                static_cast<TSpeedButton&>(Button.Control()).Click(); // noexcept: it reports failures
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (Button.FPressed && reinterpret_cast<HWND>(L) != Window) {
            Button.FPressed = false;
            SendMessageW(Window, BM_SETSTATE, FALSE, 0);
        }
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        return 0;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
        return TRUE;
    case WM_GETDLGCODE:
        // Neither a push button nor a label to IsDialogMessage: no Enter, no mnemonic.
        return 0;
    case WM_SETFOCUS:
        // Never kept: the focus goes back where it came from, or to the form to hand on.
        SetFocus(W && IsWindow(reinterpret_cast<HWND>(W)) ? reinterpret_cast<HWND>(W) : GetParent(Window));
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(Window, Proc, SubclassId);
        break;
    }
    return DefSubclassProc(Window, Message, W, L);
}
