// SPDX-License-Identifier: MIT
#include "Win32Controls.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>

namespace {

constexpr UINT_PTR SubclassId = 1;

constexpr DWORD DialogStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD DialogExStyle = WS_EX_DLGMODALFRAME;
constexpr DWORD SizeableStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// PROPID_ACC_NAME, as oleacc.h declares it; defined here so no import library is needed.
constexpr GUID AccNameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
// UI Automation's LiveSetting, and its value Polite: screen readers read a live region's
// changes as they come, where a name change of a static without the focus goes unheard.
constexpr GUID LiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG LiveSettingPolite = 1;
// Of Windows 8 and 10: the Windows 7 headers leave them out, and older systems ignore them.
constexpr DWORD EventObjectLiveRegionChanged = 0x8019;
constexpr UINT WmGetDpiScaledSize = 0x02E4;

// The window classes the forms registered, with the class icons they own.
struct TFormClass
{
    std::wstring Name;
    HICON Big;
    HICON Small;
};
std::vector<TFormClass> FormClasses;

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

POINT PointOf(LPARAM L)
{
    // Signed: on a second monitor to the left, or while captured, the pointer may be negative.
    return {static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L))};
}

// Windows' "MS Sans Serif" is a bitmap font that snaps to a few sizes and never gets
// ClearType; "MS Shell Dlg" maps to Microsoft Sans Serif, the TrueType font of its metrics.
std::wstring FaceName(const String& Described)
{
    return Described == u"MS Sans Serif" ? L"MS Shell Dlg" : ToWide(Described);
}

int IndexOf(const TForm& Form, const TControl& Control)
{
    const auto& Controls = Form.Controls();
    const auto Found = std::find_if(Controls.begin(), Controls.end(),
                                    [&](const std::unique_ptr<TControl>& C) { return C.get() == &Control; });
    return static_cast<int>(Found - Controls.begin());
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
    // Placed where the description lays it out, never centred; sized once its DPI is known.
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

void UnregisterFormClasses()
{
    for (const TFormClass& Class : FormClasses) {
        UnregisterClassW(Class.Name.c_str(), GetModuleHandleW(nullptr));
        for (const HICON Icon : {Class.Big, Class.Small})
            if (Icon)
                DestroyIcon(Icon);
    }
    FormClasses.clear();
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

void TWin32Form::RestoreFocus()
{
    if (FLastFocus && IsWindow(FLastFocus) && IsChild(FHandle, FLastFocus)) {
        // Back where it was, with the selection and caret as they were left.
        FRestoringFocus = true;
        SetFocus(FLastFocus);
        FRestoringFocus = false;
        return;
    }
    // The first focus is an entry from the keyboard: the first field, its text selected.
    if (!FTabStops.empty())
        SetFocus(FTabStops.front());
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
            if (Control->Handle() == Item.hwndItem && Control->Control().Kind == TControlKind::ckLabel) {
                static_cast<const TWin32Label*>(Control)->Draw(Item);
                return TRUE;
            }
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

TWin32Control::TWin32Control(TWin32Form& Form, TControl& Control, const wchar_t* Class, DWORD Style,
                             DWORD ExStyle)
    : FForm(Form), FControl(Control)
{
    const int Id = FirstControlId + IndexOf(Form.Form(), Control);
    FHandle = CreateWindowExW(ExStyle, Class, ToWide(Control.Text()).c_str(), Style | WS_CHILD | WS_VISIBLE,
                              0, 0, 0, 0, Form.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)),
                              GetModuleHandleW(nullptr), nullptr);
    if (!FHandle)
        throw Exception(u"Cannot create the window of %s", {Control.Name});
    SetWindowSubclass(FHandle, Proc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
    if (IAccPropServices* Props = Form.AccProps();
        Props && !Control.AccessibleName.empty() &&
        SUCCEEDED(Props->SetHwndPropStr(FHandle, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                        AccNameProperty, ToWide(Control.AccessibleName).c_str())))
        FProperties.push_back(AccNameProperty);
    Layout(Form.Dpi(), Form.Font());
    Form.Register(*this);
}

TWin32Control::~TWin32Control()
{
    FForm.Unregister(*this);
    if (const HWND Window = FHandle) {
        Detach();
        ::DestroyWindow(Window);
    }
}

void TWin32Control::Detach()
{
    // The window is going: the peer keeps its last text and lets go of the window.
    try {
        FLastText = WindowText(FHandle);
    } catch (...) {
    }
    if (IAccPropServices* Props = FForm.AccProps(); Props && !FProperties.empty())
        Props->ClearHwndProps(FHandle, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, FProperties.data(),
                              static_cast<int>(FProperties.size()));
    FProperties.clear();
    RemoveWindowSubclass(FHandle, Proc, SubclassId);
    FHandle = nullptr;
}

String TWin32Control::Text() const
{
    return FHandle ? WindowText(FHandle) : FLastText;
}

void TWin32Control::SetText(const String& Text)
{
    if (FHandle)
        SetWindowTextW(FHandle, ToWide(Text).c_str());
    else
        FLastText = Text;
}

void TWin32Control::Layout(UINT Dpi, HFONT Font)
{
    SetWindowPos(FHandle, nullptr, Scaled(FControl.Left, Dpi), Scaled(FControl.Top, Dpi),
                 Scaled(FControl.Width, Dpi), Scaled(FControl.Height, Dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    if (Font)
        SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
}

bool TWin32Control::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

LRESULT CALLBACK TWin32Control::Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR /*Id*/,
                                     DWORD_PTR Self) noexcept
{
    auto& Control = *reinterpret_cast<TWin32Control*>(Self);
    try {
        if (Message == WM_DESTROY) {
            Control.Detach();
        } else if (LRESULT Result = 0; Control.HandleMessage(Message, W, L, Result)) {
            return Result;
        }
    } catch (...) {
        return 0; // nothing of ours unwinds into user32's frames
    }
    return DefSubclassProc(Window, Message, W, L);
}

TWin32Edit::TWin32Edit(TWin32Form& Form, TEdit& Control)
    : TWin32Control(Form, Control, L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)
{
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0); // 0: as long as the system allows
}

bool TWin32Edit::HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result)
{
    switch (Message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_CONTEXTMENU:
        // A field entered with the mouse keeps the caret where it was clicked.
        FMouseEntry = true;
        Result = DefSubclassProc(Handle(), Message, W, L);
        FMouseEntry = false;
        return true;
    case WM_SETFOCUS:
        Result = DefSubclassProc(Handle(), Message, W, L);
        // Entered from the keyboard (Tab, the first focus): typing replaces the whole text.
        if (!FMouseEntry && !Form().RestoringFocus())
            SendMessageW(Handle(), EM_SETSEL, 0, -1);
        return true;
    }
    return false;
}

TWin32Label::TWin32Label(TWin32Form& Form, TLabel& Control)
    : TWin32Control(Form, Control, L"STATIC", SS_OWNERDRAW | SS_NOPREFIX, 0) // one line, centred, cut off
{}

void TWin32Label::SetText(const String& Text)
{
    TWin32Control::SetText(Text);
    if (!Handle())
        return;
    InvalidateRect(Handle(), nullptr, TRUE);
    // The label's text is its name, and the label a live region: screen readers read the new
    // result line.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EventObjectLiveRegionChanged, Handle(), OBJID_CLIENT, CHILDID_SELF);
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
    const std::wstring Text = ToWide(Text());
    DrawTextW(DC, Text.c_str(), static_cast<int>(Text.size()), &Rect, Format);
    if (OldFont)
        SelectObject(DC, OldFont);
}

TWin32SpeedButton::TWin32SpeedButton(TWin32Form& Form, TSpeedButton& Control)
    : TWin32Control(Form, Control, L"BUTTON", BS_PUSHBUTTON, 0), FButton(Control)
{}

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
bool TWin32SpeedButton::HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result)
{
    const HWND Window = Handle();
    Result = 0;
    switch (Message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // a quick second click is a click of its own
        FPressed = true;
        SetCapture(Window);
        SendMessageW(Window, BM_SETSTATE, TRUE, 0);
        return true;
    case WM_MOUSEMOVE:
        if (!FPressed)
            return false; // hot tracking of the themed face
        SendMessageW(Window, BM_SETSTATE, Over(L) ? TRUE : FALSE, 0);
        return true;
    case WM_LBUTTONUP:
        if (FPressed) {
            const bool Inside = Over(L);
            Release();
            if (Inside)
                FButton.Click(); // noexcept: the form hands on what the handler raises
        }
        return true;
    case WM_CAPTURECHANGED:
        if (FPressed && reinterpret_cast<HWND>(L) != Window) {
            FPressed = false;
            SendMessageW(Window, BM_SETSTATE, FALSE, 0);
        }
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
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
        SetFocus(W && IsWindow(reinterpret_cast<HWND>(W)) ? reinterpret_cast<HWND>(W) : GetParent(Window));
        return true;
    }
    return false;
}
