// SPDX-License-Identifier: MIT
#include "Win32Buttons.h"

namespace {

POINT PointOf(LPARAM L)
{
    // Signed: on a second monitor to the left, or while captured, the pointer may be negative.
    return {static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L))};
}

} // namespace

TWin32SpeedButton::TWin32SpeedButton(TWin32Form& Form, TSpeedButton& Control)
    : TWin32Peer(Form, Control, L"BUTTON", BS_PUSHBUTTON, 0), FButton(Control)
{}

TWin32SpeedButton::~TWin32SpeedButton()
{
    FButton.MouseCancel(); // a press the window takes with it
}

void TWin32SpeedButton::SetDown(bool Down)
{
    if (Handle())
        SendMessageW(Handle(), BM_SETSTATE, Down ? TRUE : FALSE, 0);
}

bool TWin32SpeedButton::Over(LPARAM Point) const
{
    RECT Client;
    GetClientRect(Handle(), &Client);
    return PtInRect(&Client, PointOf(Point)) != FALSE;
}

// The BUTTON class's own handling would take the focus, answer the space bar and decide the
// click: the pointer's events go to the core, which decides.
bool TWin32SpeedButton::HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result)
{
    const HWND Window = Handle();
    Result = 0;
    switch (Message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // a quick second click is a press of its own
        FButton.MouseDown(TMouseButton::mbLeft);
        if (FButton.Pressed())
            SetCapture(Window); // the release comes here wherever it happens
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        FButton.MouseDown(TMouseButton::mbRight);
        return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        FButton.MouseDown(TMouseButton::mbMiddle);
        return true;
    case WM_MOUSEMOVE:
        if (!FButton.Pressed())
            return false; // hot tracking of the themed face
        FButton.MouseMove(Over(L));
        return true;
    case WM_LBUTTONUP:
        // Before the capture goes, which would cancel the press.
        FButton.MouseUp(TMouseButton::mbLeft, Over(L)); // noexcept: the form hands on what the handler raises
        if (GetCapture() == Window)
            ReleaseCapture();
        return true;
    case WM_RBUTTONUP:
        FButton.MouseUp(TMouseButton::mbRight, Over(L));
        return true;
    case WM_MBUTTONUP:
        FButton.MouseUp(TMouseButton::mbMiddle, Over(L));
        return true;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(L) != Window)
            FButton.MouseCancel();
        return true;
    case BM_CLICK:
        // What MSAA's default action of a push button sends: a screen reader's press.
        FButton.AccessibleClick();
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        return true;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
        Result = TRUE;
        return true;
    case WM_GETDLGCODE:
        // Neither a push button nor a label to IsDialogMessage: no Enter, no mnemonic.
        return true;
    case WM_SETFOCUS:
        // Never kept: the focus goes back where it came from, or to the form to hand on.
        if (W && IsWindow(reinterpret_cast<HWND>(W)))
            Form().HandFocus(reinterpret_cast<HWND>(W));
        else
            SetFocus(GetParent(Window));
        return true;
    }
    return false;
}
