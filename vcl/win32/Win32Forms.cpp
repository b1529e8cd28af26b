// SPDX-License-Identifier: MIT
#include "Win32Forms.h"
#include "Win32Controls.h"
#include "Win32Icons.h"

#include <algorithm>

namespace {

constexpr DWORD DialogStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD DialogExStyle = WS_EX_DLGMODALFRAME;
constexpr DWORD SizeableStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Of Windows 10, 1703 on: the Windows 7 headers leave it out.
constexpr UINT WmGetDpiScaledSize = 0x02E4;

// Windows' "MS Sans Serif" is a bitmap font that snaps to a few sizes and never gets
// ClearType; "MS Shell Dlg" maps to Microsoft Sans Serif, the TrueType font of its metrics.
std::wstring FaceName(const String& Described)
{
    return Described == u"MS Sans Serif" ? L"MS Shell Dlg" : ToWide(Described);
}

} // namespace

TWin32Form::TWin32Form(TForm& Form, IAccPropServices* AccProps) : FForm(Form), FAccProps(AccProps)
{
    // The window class is the form's class: TForm1 for Form1.
    const std::wstring ClassName = ToWide(FForm.ClassName);
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW Class{};
    if (!GetClassInfoExW(Instance, ClassName.c_str(), &Class)) {
        Class = {};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = Proc;
        Class.hInstance = Instance;
        Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        Class.hbrBackground = reinterpret_cast<HBRUSH>(
            static_cast<INT_PTR>((FForm.Color == TColor::clBtnFace ? COLOR_BTNFACE : COLOR_WINDOW) + 1));
        Class.lpszClassName = ClassName.c_str();
        Class.hIcon = ClassIcon(false);
        Class.hIconSm = ClassIcon(true);
        if (!RegisterClassExW(&Class))
            throw Exception(u"Cannot register the window class of %s", {FForm.Name});
    }

    const bool Dialog = FForm.BorderStyle == TBorderStyle::bsDialog;
    // Placed where the description lays it out, not where Windows would; sized once its DPI
    // is known.
    FHandle = CreateWindowExW(Dialog ? DialogExStyle : 0, ClassName.c_str(), ToWide(FForm.Caption).c_str(),
                              Dialog ? DialogStyle : SizeableStyle, FForm.Left, FForm.Top, FForm.ClientWidth,
                              FForm.ClientHeight, nullptr, nullptr, Instance, this);
    if (!FHandle)
        throw Exception(u"Cannot create the window of %s", {FForm.Name});
    if (Dialog) {
        // Move and Close only: the frame neither sizes nor minimises nor maximises.
        const HMENU System = GetSystemMenu(FHandle, FALSE);
        for (const UINT Command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
            DeleteMenu(System, Command, MF_BYCOMMAND);
    }
    Layout(WindowDpi(FHandle), nullptr);
}

TWin32Form::~TWin32Form()
{
    if (FHandle)
        ::DestroyWindow(FHandle);
    if (FFont)
        DeleteObject(FFont);
}

// The form keeps its caption itself: nothing asks the window for it once it has gone.
String TWin32Form::Text() const
{
    return FHandle ? WindowText(FHandle) : String();
}

void TWin32Form::SetText(const String& Text)
{
    if (FHandle)
        SetWindowTextW(FHandle, ToWide(Text).c_str());
}

void TWin32Form::SetTabOrder(const std::vector<TControlPeer*>& Stops)
{
    // Tab goes through the tab order, which IsDialogMessage reads off the z-order.
    FTabStops.clear();
    HWND After = HWND_TOP;
    for (TControlPeer* Stop : Stops) {
        const auto* Peer = dynamic_cast<TWin32ChildWindow*>(Stop);
        if (!Peer || !Peer->Handle())
            continue;
        SetWindowLongPtrW(Peer->Handle(), GWL_STYLE,
                          GetWindowLongPtrW(Peer->Handle(), GWL_STYLE) | WS_TABSTOP);
        SetWindowPos(Peer->Handle(), After, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        After = Peer->Handle();
        FTabStops.push_back(Peer->Handle());
    }
}

void TWin32Form::Register(TWin32ChildWindow& Control)
{
    FControls.push_back(&Control);
}

void TWin32Form::Unregister(TWin32ChildWindow& Control)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), &Control), FControls.end());
    FTabStops.erase(std::remove(FTabStops.begin(), FTabStops.end(), Control.Handle()), FTabStops.end());
}

void TWin32Form::Layout(UINT Dpi, const RECT* Suggested)
{
    // Everything is laid out for 96 dots per inch and grows in proportion.
    FDpi = Dpi;
    const int FontHeight =
        FForm.FontHeight < 0 ? -Scaled(-FForm.FontHeight, Dpi) : Scaled(FForm.FontHeight, Dpi);
    const HFONT Font = CreateFontW(FontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, FaceName(FForm.FontName).c_str());
    if (Font) {
        for (TWin32ChildWindow* Control : FControls)
            Control->Layout(Dpi, Font);
        if (FFont)
            DeleteObject(FFont);
        FFont = Font;
    }

    // The frame's top-left corner stays at Left, Top; on a change of monitor, where Windows
    // suggests, in the rectangle it suggests.
    const SIZE Frame = FrameSize(Dpi);
    const RECT Place =
        Suggested ? *Suggested : RECT{FForm.Left, FForm.Top, FForm.Left + Frame.cx, FForm.Top + Frame.cy};
    SetWindowPos(FHandle, nullptr, Place.left, Place.top, Place.right - Place.left, Place.bottom - Place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame did not scale with the density (Windows 10 1607, Wine), the worked-out
    // or suggested size is off by the difference: the client area is measured and made exact.
    RECT Client{};
    GetClientRect(FHandle, &Client);
    const int Wide = Scaled(FForm.ClientWidth, Dpi) - Client.right;
    const int High = Scaled(FForm.ClientHeight, Dpi) - Client.bottom;
    if (Wide != 0 || High != 0) {
        RECT Outer{};
        GetWindowRect(FHandle, &Outer);
        SetWindowPos(FHandle, nullptr, 0, 0, Outer.right - Outer.left + Wide, Outer.bottom - Outer.top + High,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetIcons(Dpi);
}

SIZE TWin32Form::FrameSize(UINT Dpi) const
{
    RECT Frame{0, 0, Scaled(FForm.ClientWidth, Dpi), Scaled(FForm.ClientHeight, Dpi)};
    AdjustWindowRectForDpi(Frame, static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_EXSTYLE)), Dpi);
    return {Frame.right - Frame.left, Frame.bottom - Frame.top};
}

void TWin32Form::SetIcons(UINT Dpi)
{
    // A dialog frame shows no icon in its title bar, and Windows draws one there as soon
    // as the window has an icon of its own: the taskbar and Alt+Tab take the class's.
    if (FForm.BorderStyle != TBorderStyle::bsDialog)
        FIcons.Set(FHandle, Dpi);
}

void TWin32Form::SetFocus(TControlPeer& Control)
{
    if (const auto* Child = dynamic_cast<const TWin32ChildWindow*>(&Control); Child && Child->Handle())
        ::SetFocus(Child->Handle());
}

bool TWin32Form::DialogMessage(MSG& Message)
{
    // IsDialogMessage moves the focus on Tab and Shift+Tab: the entry that comes of it is
    // the keyboard's.
    FKeyboardEntry = Message.message == WM_KEYDOWN && Message.wParam == VK_TAB;
    const bool Handled = FHandle && IsDialogMessageW(FHandle, &Message);
    FKeyboardEntry = false;
    return Handled;
}

LRESULT CALLBACK TWin32Form::Proc(HWND Window, UINT Message, WPARAM W, LPARAM L) noexcept
{
    if (Message == WM_NCCREATE) {
        if (auto* Self =
                static_cast<TWin32Form*>(reinterpret_cast<const CREATESTRUCTW*>(L)->lpCreateParams)) {
            Self->FHandle = Window;
            SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Self));
        }
    }
    auto* Self = reinterpret_cast<TWin32Form*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (!Self)
        return DefWindowProcW(Window, Message, W, L);
    // Nothing of ours unwinds into user32's frames.
    try {
        return Self->Dispatch(Message, W, L);
    } catch (...) {
        return 0;
    }
}

LRESULT TWin32Form::Dispatch(UINT Message, WPARAM W, LPARAM L)
{
    const HWND Window = FHandle;
    switch (Message) {
    case WM_ACTIVATE:
        if (LOWORD(W) == WA_INACTIVE || HIWORD(W))
            break;             // left, or minimised: nothing to focus
        FForm.WindowFocused(); // the core says where the focus goes
        return 0;
    case WM_SETFOCUS:
        FForm.WindowFocused(); // the frame itself has nothing to type into
        return 0;
    case WM_DRAWITEM: {
        const auto& Item = *reinterpret_cast<const DRAWITEMSTRUCT*>(L);
        for (const TWin32ChildWindow* Control : FControls)
            if (Control->Handle() == Item.hwndItem && Control->Draw(Item))
                return TRUE;
        break;
    }
    case WM_COMMAND:
        // IsDialogMessage sends IDOK on Enter and IDCANCEL on Escape: neither runs anything
        // here, the button answers the mouse alone.
        return 0;
    case WM_DPICHANGED:
        Layout(HIWORD(W), reinterpret_cast<const RECT*>(L));
        return 0;
    case WmGetDpiScaledSize:
        // Before a move to a monitor of another density: the exact size there.
        *reinterpret_cast<SIZE*>(L) = FrameSize(static_cast<UINT>(W));
        return TRUE;
    case WM_GETMINMAXINFO:
        if (FForm.BorderStyle == TBorderStyle::bsDialog) {
            // A fixed dialog, even when told to show maximized (a shortcut's "Run: Maximized"):
            // its maximized size and place are its own.
            RECT Outer{};
            GetWindowRect(Window, &Outer);
            auto& Info = *reinterpret_cast<MINMAXINFO*>(L);
            Info.ptMaxSize = {Outer.right - Outer.left, Outer.bottom - Outer.top};
            Info.ptMaxPosition = {Outer.left, Outer.top};
            return 0;
        }
        break;
    case WM_DESTROY:
        if (FQuitOnDestroy)
            PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        FHandle = nullptr;
        break;
    }
    return DefWindowProcW(Window, Message, W, L);
}
