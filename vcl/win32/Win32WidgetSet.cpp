// SPDX-License-Identifier: MIT
#include "Win32WidgetSet.h"
#include "Win32Controls.h"

#include <oleacc.h>

#include <algorithm>

namespace {

// Posted to a form for each exception QueueException keeps.
constexpr UINT WM_QUEUEDEXCEPTION = WM_APP + 1;

// Each control's window has the ID 100 + its index in Form.Controls(), the order of the
// form description: for Form1, Label1 100, SpeedButton1 101, Edit1 102, Edit2 103 and
// Edit3 104. The Windows test driver finds the controls by these IDs.
constexpr int FirstControlId = 100;

constexpr DWORD DialogStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD DialogExStyle = WS_EX_DLGMODALFRAME;
constexpr DWORD SizeableStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// PROPID_ACC_NAME, as oleacc.h declares it; defined here so no import library is needed.
constexpr GUID AccNameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
constexpr GUID AccPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID AccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

String ModuleBaseName()
{
    std::wstring Path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
        if (Length == 0)
            return u"brywen";
        if (Length < Path.size()) {
            Path.resize(Length);
            break;
        }
        Path.resize(Path.size() * 2); // truncated: a long path
    }
    const std::size_t Slash = Path.find_last_of(L"\\/");
    std::wstring Name = Path.substr(Slash == std::wstring::npos ? 0 : Slash + 1);
    if (const std::size_t Dot = Name.rfind(L'.'); Dot != std::wstring::npos && Dot > 0)
        Name.resize(Dot);
    return FromWide(Name);
}

bool IsSpace(wchar_t C)
{
    return C == L' ' || C == L'\t' || C == L'\r' || C == L'\n';
}

// MessageBox wraps only at spaces: a longer run would widen the box past the screen, so
// each run wider than Width gets line breaks, never inside a surrogate pair.
std::wstring Breakable(const std::wstring& Text, HDC DC, int Width)
{
    std::wstring Result;
    Result.reserve(Text.size() + Text.size() / 16);
    int RunWidth = 0;
    for (std::size_t I = 0; I < Text.size();) {
        const bool Pair = IsHighSurrogate(Text[I]) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1]);
        const int Length = Pair ? 2 : 1;
        if (IsSpace(Text[I])) {
            RunWidth = 0;
        } else {
            SIZE Size{};
            GetTextExtentPoint32W(DC, Text.data() + I, Length, &Size);
            if (RunWidth > 0 && RunWidth + Size.cx > Width) {
                Result += L'\n';
                RunWidth = 0;
            }
            RunWidth += Size.cx;
        }
        Result.append(Text, I, static_cast<std::size_t>(Length));
        I += static_cast<std::size_t>(Length);
    }
    return Result;
}

} // namespace

// A form's window and the peers of its controls.
class TWin32Form : public TControlPeer
{
public:
    TWin32Form(TForm& Form, TWin32WidgetSet& WidgetSet) : FForm(Form), FWidgetSet(WidgetSet) {}
    TWin32Form(const TWin32Form&) = delete;
    TWin32Form& operator=(const TWin32Form&) = delete;
    ~TWin32Form() override;

    void Create();
    TForm& Form() const { return FForm; }
    HWND Handle() const { return FHandle; }

    String text() const override { return WindowText(FHandle); }
    void setText(const String& Text) override { SetWindowTextW(FHandle, ToWide(Text).c_str()); }

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L) noexcept;
    LRESULT Dispatch(UINT Message, WPARAM W, LPARAM L);
    void CreateControls();
    void Layout(UINT Dpi, const RECT* Suggested);
    void SetIcons(UINT Dpi);
    void RestoreFocus();
    void Detach();

    TForm& FForm;
    TWin32WidgetSet& FWidgetSet;
    HWND FHandle = nullptr;
    std::vector<std::unique_ptr<TWin32Control>> FControls;
    HFONT FFont = nullptr;
    HICON FBigIcon = nullptr;
    HICON FSmallIcon = nullptr;
    HWND FLastFocus = nullptr;
    bool FRestoringFocus = false;
};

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

void TWin32Form::Create()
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
    CreateControls();
    Layout(WindowDpi(FHandle), nullptr);
    FForm.SetPeer(this);
}

void TWin32Form::CreateControls()
{
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    int Id = FirstControlId;
    for (const std::unique_ptr<TControl>& Control : FForm.Controls()) {
        const wchar_t* Class = L"STATIC";
        DWORD Style = WS_CHILD | WS_VISIBLE;
        DWORD ExStyle = 0;
        if (dynamic_cast<TEdit*>(Control.get())) {
            Class = L"EDIT";
            Style |= ES_LEFT | ES_AUTOHSCROLL;
            ExStyle |= WS_EX_CLIENTEDGE;
        } else if (dynamic_cast<TLabel*>(Control.get())) {
            Style |= SS_OWNERDRAW | SS_NOPREFIX; // one line, centred, cut off: drawn by TWin32Label
        } else if (dynamic_cast<TSpeedButton*>(Control.get())) {
            Class = L"BUTTON";
            Style |= BS_PUSHBUTTON;
        }
        const HWND Window =
            CreateWindowExW(ExStyle, Class, ToWide(Control->text()).c_str(), Style, Control->Left,
                            Control->Top, Control->Width, Control->Height, FHandle,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id++)), Instance, nullptr);
        if (!Window)
            throw Exception(u"Cannot create the window of %s", {Control->Name});

        std::unique_ptr<TWin32Control> Peer;
        if (auto* Edit = dynamic_cast<TEdit*>(Control.get()))
            Peer = std::make_unique<TWin32Edit>(*Edit, Window, FRestoringFocus);
        else if (auto* Label = dynamic_cast<TLabel*>(Control.get()))
            Peer = std::make_unique<TWin32Label>(*Label, Window);
        else if (auto* Button = dynamic_cast<TSpeedButton*>(Control.get()))
            Peer = std::make_unique<TWin32SpeedButton>(*Button, Window);
        else
            Peer = std::make_unique<TWin32Control>(*Control, Window);
        if (IAccPropServices* Props = FWidgetSet.AccProps(); Props && !Control->AccessibleName.empty())
            Props->SetHwndPropStr(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, AccNameProperty,
                                  ToWide(Control->AccessibleName).c_str());
        Control->SetPeer(Peer.get());
        FControls.push_back(std::move(Peer));
    }

    // Tab goes through the tab order, which IsDialogMessage reads off the z-order.
    HWND After = HWND_TOP;
    for (TControl* Stop : FForm.TabOrder()) {
        const auto* Peer = dynamic_cast<TWin32Control*>(Stop->Peer());
        if (!Peer)
            continue;
        SetWindowLongPtrW(Peer->Handle(), GWL_STYLE,
                          GetWindowLongPtrW(Peer->Handle(), GWL_STYLE) | WS_TABSTOP);
        SetWindowPos(Peer->Handle(), After, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        After = Peer->Handle();
    }
}

void TWin32Form::Layout(UINT Dpi, const RECT* Suggested)
{
    // Everything is laid out for 96 dots per inch and grows in proportion.
    const int FontHeight =
        FForm.FontHeight < 0 ? -Scaled(-FForm.FontHeight, Dpi) : Scaled(FForm.FontHeight, Dpi);
    const HFONT Font = CreateFontW(FontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, ToWide(FForm.FontName).c_str());
    for (const std::unique_ptr<TWin32Control>& Peer : FControls) {
        const TControl& Control = Peer->Control();
        SetWindowPos(Peer->Handle(), nullptr, Scaled(Control.Left, Dpi), Scaled(Control.Top, Dpi),
                     Scaled(Control.Width, Dpi), Scaled(Control.Height, Dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        if (Font)
            SendMessageW(Peer->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
    }
    if (Font) {
        if (FFont)
            DeleteObject(FFont);
        FFont = Font;
    }

    RECT Frame{0, 0, Scaled(FForm.ClientWidth, Dpi), Scaled(FForm.ClientHeight, Dpi)};
    AdjustWindowRectForDpi(Frame, static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_EXSTYLE)), Dpi);
    // The frame's top-left corner stays at Left, Top; on a change of monitor, where Windows
    // suggests.
    const int X = Suggested ? Suggested->left : FForm.Left;
    const int Y = Suggested ? Suggested->top : FForm.Top;
    SetWindowPos(FHandle, nullptr, X, Y, Frame.right - Frame.left, Frame.bottom - Frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetIcons(Dpi);
}

void TWin32Form::SetIcons(UINT Dpi)
{
    // A dialog frame shows no icon in its title bar, and Windows draws one there as soon
    // as the window has an icon of its own: the taskbar and Alt+Tab take the class's.
    if (FForm.BorderStyle == TBorderStyle::bsDialog)
        return;
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    const auto Load = [&](int Width, int Height) {
        return static_cast<HICON>(LoadImageW(Instance, L"MAINICON", IMAGE_ICON, SystemMetric(Width, Dpi),
                                             SystemMetric(Height, Dpi), 0));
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
    if (!FForm.TabOrder().empty())
        if (const auto* First = dynamic_cast<TWin32Control*>(FForm.TabOrder().front()->Peer()))
            SetFocus(First->Handle());
}

void TWin32Form::Detach()
{
    IAccPropServices* Props = FWidgetSet.AccProps();
    for (const std::unique_ptr<TWin32Control>& Peer : FControls) {
        if (Props && !Peer->Control().AccessibleName.empty())
            Props->ClearHwndProps(Peer->Handle(), static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                  &AccNameProperty, 1);
        Peer->Detach();
    }
    FForm.SetPeer(nullptr);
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
        for (const std::unique_ptr<TWin32Control>& Peer : FControls)
            if (Peer->Handle() == Item.hwndItem)
                if (const auto* Label = dynamic_cast<const TWin32Label*>(Peer.get())) {
                    Label->Draw(Item);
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
    case WM_QUEUEDEXCEPTION:
        FWidgetSet.ShowQueuedException();
        return 0;
    case WM_DESTROY:
        Detach();
        if (&FForm == Application->MainForm())
            PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        FHandle = nullptr;
        break;
    }
    return DefWindowProcW(Window, Message, W, L);
}

TWin32WidgetSet::TWin32WidgetSet() : FTitle(ModuleBaseName())
{
    // Fails without COM or on a system without the service: the names are then not given.
    void* Props = nullptr;
    if (SUCCEEDED(CoCreateInstance(AccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                   AccPropServicesInterface, &Props)))
        FAccProps = static_cast<IAccPropServices*>(Props);
}

TWin32WidgetSet::~TWin32WidgetSet()
{
    FForms.clear();
    if (FAccProps)
        FAccProps->Release();
}

void TWin32WidgetSet::CreateWindow(TForm& Form)
{
    auto Window = std::make_unique<TWin32Form>(Form, *this);
    FForms.push_back(std::move(Window));
    try {
        FForms.back()->Create();
    } catch (...) {
        FForms.pop_back();
        throw;
    }
}

void TWin32WidgetSet::DestroyWindow(TForm& Form)
{
    const auto Found = std::ranges::find_if(
        FForms, [&Form](const std::unique_ptr<TWin32Form>& Window) { return &Window->Form() == &Form; });
    if (Found != FForms.end())
        FForms.erase(Found); // destroys the window if it is still open
}

HWND TWin32WidgetSet::Handle(const TForm& Form) const
{
    const auto Found = std::ranges::find_if(
        FForms, [&Form](const std::unique_ptr<TWin32Form>& Window) { return &Window->Form() == &Form; });
    return Found == FForms.end() ? nullptr : (*Found)->Handle();
}

HWND TWin32WidgetSet::Owner() const
{
    const TForm* Main = Application->MainForm();
    return Main ? Handle(*Main) : nullptr;
}

void TWin32WidgetSet::Run(TForm& MainForm)
{
    const HWND Window = Handle(MainForm);
    if (!Window)
        return;
    ShowWindow(Window, SW_SHOW);
    UpdateWindow(Window);
    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
        // Tab and Shift+Tab between the fields; the form's own handle is read afresh, as a
        // closed window leaves none.
        if (const HWND Current = Handle(MainForm); Current && IsDialogMessageW(Current, &Message))
            continue;
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
}

void TWin32WidgetSet::QueueException(const Exception& E)
{
    // The box comes up from the message loop once the event that failed is done with:
    // whoever sent it, a screen reader pressing the button say, has its answer first.
    try {
        FQueued.push_back(E);
    } catch (...) {
        return; // out of memory: no box to show it in either
    }
    const HWND Target = Owner();
    if (!Target || !PostMessageW(Target, WM_QUEUEDEXCEPTION, 0, 0))
        ShowQueuedException();
}

void TWin32WidgetSet::ShowQueuedException()
{
    if (FQueued.empty())
        return;
    const Exception E = FQueued.front();
    FQueued.pop_front();
    Application->ShowException(E);
}

void TWin32WidgetSet::ShowErrorBox(const String& Text)
{
    const HWND Window = Owner();
    const UINT Dpi = WindowDpi(Window);
    std::wstring Shown = ToWide(Text);

    const NONCLIENTMETRICSW Metrics = NonClientMetrics(Dpi);
    MONITORINFO Monitor{};
    Monitor.cbSize = sizeof Monitor;
    const int WorkWidth = GetMonitorInfoW(MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY), &Monitor)
                              ? static_cast<int>(Monitor.rcWork.right - Monitor.rcWork.left)
                              : GetSystemMetrics(SM_CXSCREEN);
    const int Width = std::min(Scaled(400, Dpi), WorkWidth / 2);
    if (const HFONT Font = CreateFontIndirectW(&Metrics.lfMessageFont)) {
        if (const HDC DC = GetDC(nullptr)) {
            const HGDIOBJ Old = SelectObject(DC, Font);
            Shown = Breakable(Shown, DC, Width);
            SelectObject(DC, Old);
            ReleaseDC(nullptr, DC);
        }
        DeleteObject(Font);
    }
    MessageBoxW(Window, Shown.c_str(), ToWide(FTitle).c_str(), MB_OK | MB_ICONSTOP);
}
