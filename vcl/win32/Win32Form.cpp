// SPDX-License-Identifier: MIT
#include "Win32Form.h"
#include "Win32Control.h"

#include <algorithm>

namespace {

constexpr DWORD DialogStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD DialogExStyle = WS_EX_DLGMODALFRAME;
constexpr DWORD SizeableStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Of Windows 10, 1703 on: the Windows 7 headers leave it out.
constexpr UINT WmGetDpiScaledSize = 0x02E4;

// MAINICON at exactly the size asked: scaled down from the next larger picture it holds by
// Common Controls 6 (looked up, as mingw-w64 has no import for it), else LoadImage's choice.
// Never LR_SHARED, which hands back the first cached image whatever the size asked.
HICON MainIcon(int Width, int Height)
{
    using TLoad = HRESULT WINAPI(HINSTANCE, PCWSTR, int, int, HICON*);
    static const HMODULE Controls = GetModuleHandleW(L"comctl32.dll");
    static auto* const Load = Controls ? reinterpret_cast<TLoad*>(reinterpret_cast<void (*)()>(
                                             GetProcAddress(Controls, "LoadIconWithScaleDown")))
                                       : nullptr;
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    HICON Icon = nullptr;
    if (Load && SUCCEEDED(Load(Instance, L"MAINICON", Width, Height, &Icon)) && Icon)
        return Icon;
    return static_cast<HICON>(LoadImageW(Instance, L"MAINICON", IMAGE_ICON, Width, Height, 0));
}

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
        Class.hIcon =
            static_cast<HICON>(LoadImageW(Instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                          GetSystemMetrics(SM_CYICON), LR_SHARED));
        Class.hIconSm =
            static_cast<HICON>(LoadImageW(Instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                          GetSystemMetrics(SM_CYSMICON), LR_SHARED));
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
    if (FBigIcon)
        DestroyIcon(FBigIcon);
    if (FSmallIcon)
        DestroyIcon(FSmallIcon);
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
        const auto* Peer = dynamic_cast<TWin32Control*>(Stop);
        if (!Peer || !Peer->Handle())
            continue;
        SetWindowLongPtrW(Peer->Handle(), GWL_STYLE,
                          GetWindowLongPtrW(Peer->Handle(), GWL_STYLE) | WS_TABSTOP);
        SetWindowPos(Peer->Handle(), After, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        After = Peer->Handle();
        FTabStops.push_back(Peer->Handle());
    }
}

void TWin32Form::Register(TWin32Control& Control)
{
    FControls.push_back(&Control);
}

void TWin32Form::Unregister(TWin32Control& Control)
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
        for (TWin32Control* Control : FControls)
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
    if (FForm.BorderStyle == TBorderStyle::bsDialog)
        return;
    const auto Load = [&](int Width, int Height) {
        return MainIcon(SystemMetric(Width, Dpi), SystemMetric(Height, Dpi));
    };
    const HICON Big = Load(SM_CXICON, SM_CYICON);
    const HICON Small = Load(SM_CXSMICON, SM_CYSMICON);
    if (Big) {
        SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Big));
        if (FBigIcon)
            DestroyIcon(FBigIcon);
        FBigIcon = Big;
    }
    if (Small) {
        SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Small));
        if (FSmallIcon)
            DestroyIcon(FSmallIcon);
        FSmallIcon = Small;
    }
}

void TWin32Form::HandFocus(HWND Control)
{
    // Told to the field as an entry through the window: the core decides what it selects.
    FHandingFocus = true;
    SetFocus(Control);
    FHandingFocus = false;
}

void TWin32Form::RestoreFocus()
{
    // Back where it was, or, the first time, to the first stop of the tab order.
    if (FLastFocus && IsWindow(FLastFocus) && IsChild(FHandle, FLastFocus))
        HandFocus(FLastFocus);
    else if (!FTabStops.empty())
        HandFocus(FTabStops.front());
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
        if (LOWORD(W) == WA_INACTIVE) {
            const HWND Focus = GetFocus();
            if (Focus && IsChild(FHandle, Focus))
                FLastFocus = Focus;
            break;
        }
        if (HIWORD(W))
            break; // minimised: nothing to focus
        RestoreFocus();
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(); // the form itself has nothing to type into
        return 0;
    case WM_DRAWITEM: {
        const auto& Item = *reinterpret_cast<const DRAWITEMSTRUCT*>(L);
        for (const TWin32Control* Control : FControls)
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
