// SPDX-License-Identifier: MIT
#include "Win32Buttons.h"

namespace {

// GetMessageExtraInfo's mark on a mouse message Windows made of a pen or a touch
// (MI_WP_SIGNATURE); the low bits tell its contacts apart.
constexpr LPARAM PenOrTouchMask = static_cast<LPARAM>(0xFFFFFF00);
constexpr LPARAM PenOrTouchSignature = static_cast<LPARAM>(0xFF515700);

} // namespace

TWin32SpeedButton::TWin32SpeedButton(TWin32Form& Form, TSpeedButton& Control)
    : TWin32Peer(Form, Control, L"BUTTON", BS_PUSHBUTTON, 0)
{}

void TWin32SpeedButton::SetDown(bool Down)
{
    if (Handle())
        SendMessageW(Handle(), BM_SETSTATE, Down ? TRUE : FALSE, 0);
}

TPointerEvent TWin32SpeedButton::Pointer(LPARAM Point, TMouseButton Button) const
{
    // Signed: on a second monitor to the left, or while captured, the pointer may be negative.
    const int X = static_cast<short>(LOWORD(Point));
    const int Y = static_cast<short>(HIWORD(Point));
    // The window's pixels at the form's density, back to the form's units, rounded down.
    const auto Units = [Dpi = static_cast<int>(FormWindow().Dpi())](int Pixels) {
        const int Scaled = Pixels * USER_DEFAULT_SCREEN_DPI;
        return Scaled >= 0 ? Scaled / Dpi : -((-Scaled + Dpi - 1) / Dpi);
    };
    TPointerEvent Event;
    Event.Button = Button;
    Event.X = FControl.Left + Units(X);
    Event.Y = FControl.Top + Units(Y);
    const LPARAM Extra = GetMessageExtraInfo();
    Event.PointerId = (Extra & PenOrTouchMask) == PenOrTouchSignature ? 2 + static_cast<int>(Extra & 0x7F)
                                                                      : 1; // the one mouse Windows knows
    return Event;
}

// The BUTTON class's own handling would take the focus, answer the space bar and decide the
// click: the pointer's events go to the core, which decides.
bool TWin32SpeedButton::HandleMessage(UINT Message, WPARAM, LPARAM L, LRESULT& Result)
{
    const HWND Window = Handle();
    Result = 0;
    TPointerEvent Event;
    switch (Message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        Event =
            Pointer(L, Message == WM_LBUTTONDOWN || Message == WM_LBUTTONDBLCLK   ? TMouseButton::mbLeft
                       : Message == WM_RBUTTONDOWN || Message == WM_RBUTTONDBLCLK ? TMouseButton::mbRight
                                                                                  : TMouseButton::mbMiddle);
        FControl.PointerDown(Event);
        if (FControl.Pressed() && GetCapture() != Window)
            SetCapture(Window); // the release comes here wherever it happens
        return true;
    case WM_MOUSEMOVE:
        if (!FControl.Pressed())
            return false; // hot tracking of the themed face
        FControl.PointerMove(Pointer(L, TMouseButton::mbLeft));
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // Before the capture goes, which would cancel the press; noexcept: the form hands on
        // what the handler raises.
        FControl.PointerUp(Pointer(L, Message == WM_LBUTTONUP   ? TMouseButton::mbLeft
                                      : Message == WM_RBUTTONUP ? TMouseButton::mbRight
                                                                : TMouseButton::mbMiddle));
        if (!FControl.Pressed() && GetCapture() == Window) {
            FReleasing = true;
            ReleaseCapture();
            FReleasing = false;
        }
        return true;
    case WM_CAPTURECHANGED:
        // Lost, not let go of after the release.
        if (!FReleasing && reinterpret_cast<HWND>(L) != Window)
            FControl.PointerCancel();
        return true;
    case BM_CLICK:
        // What MSAA's default action of a push button sends.
        FControl.AssistivePress();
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
        // Never kept, as no BUTTON style refuses it: the core gives it to the field that had it.
        // Where the core has nowhere to put it (it sent the focus here itself, or there is no
        // stop), the frame takes it: the seam moves the focus to controls only.
        FormWindow().Form().WindowFocused();
        if (GetFocus() == Window)
            ::SetFocus(GetParent(Window));
        return true;
    }
    return false;
}
