// SPDX-License-Identifier: MIT
#include "Win32WidgetSet.h"
#include "Win32AccessibilityIds.h"
#include "Win32Buttons.h"
#include "Win32Forms.h"
#include "Win32StdCtrls.h"

#include <oleacc.h>

namespace {

// Posted to the message-only window for each callback Post queues.
constexpr UINT WM_POSTED = WM_APP + 1;
constexpr wchar_t PostWindowClass[] = L"TWin32WidgetSet";

// The widget set whose retry timer runs: a thread timer carries no pointer of its own.
TWin32WidgetSet* Retrying = nullptr;

// The message font at the density of the box's owner, on the monitor it is shown on.
class TWin32BoxMeasure : public TBoxMeasure
{
public:
    explicit TWin32BoxMeasure(HWND Owner) : FDpi(WindowDpi(Owner))
    {
        MONITORINFO Monitor{};
        Monitor.cbSize = sizeof Monitor;
        FScreenWidth = GetMonitorInfoW(MonitorFromWindow(Owner, MONITOR_DEFAULTTOPRIMARY), &Monitor)
                           ? static_cast<int>(Monitor.rcWork.right - Monitor.rcWork.left)
                           : GetSystemMetrics(SM_CXSCREEN);
        const NONCLIENTMETRICSW Metrics = NonClientMetrics(FDpi);
        FFont = CreateFontIndirectW(&Metrics.lfMessageFont);
        FDC = GetDC(nullptr);
        if (FDC && FFont)
            FOldFont = SelectObject(FDC, FFont);
    }
    TWin32BoxMeasure(const TWin32BoxMeasure&) = delete;
    TWin32BoxMeasure& operator=(const TWin32BoxMeasure&) = delete;
    ~TWin32BoxMeasure() override
    {
        if (FDC) {
            if (FOldFont)
                SelectObject(FDC, FOldFont);
            ReleaseDC(nullptr, FDC);
        }
        if (FFont)
            DeleteObject(FFont);
    }

    int TextWidth(std::u16string_view Text) const override
    {
        SIZE Size{};
        if (!FDC || !GetTextExtentPoint32W(FDC, reinterpret_cast<const wchar_t*>(Text.data()),
                                           static_cast<int>(Text.size()), &Size))
            return 0;
        return Size.cx;
    }
    int ScreenWidth() const override { return FScreenWidth; }
    int PixelsPerInch() const override { return static_cast<int>(FDpi); }

private:
    UINT FDpi;
    int FScreenWidth = 0;
    HFONT FFont = nullptr;
    HDC FDC = nullptr;
    HGDIOBJ FOldFont = nullptr;
};

} // namespace

TWin32WidgetSet::TWin32WidgetSet()
{
    // Fails without COM or on a system without the service: the annotations are then not made.
    void* Props = nullptr;
    if (SUCCEEDED(CoCreateInstance(AccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                   AccPropServicesInterface, &Props)))
        FAccProps = static_cast<IAccPropServices*>(Props);
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = PostedProc;
    Class.hInstance = Instance;
    Class.lpszClassName = PostWindowClass;
    RegisterClassExW(&Class);
    FPostWindow =
        CreateWindowExW(0, PostWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance, this);
}

TWin32WidgetSet::~TWin32WidgetSet()
{
    if (Retrying == this) {
        KillTimer(nullptr, FRetryTimer);
        Retrying = nullptr;
    }
    if (FPostWindow)
        DestroyWindow(FPostWindow);
    if (FAccProps)
        FAccProps->Release();
}

std::unique_ptr<TWindowPeer> TWin32WidgetSet::CreateWindow(TForm& Form)
{
    return std::make_unique<TWin32Form>(Form, FAccProps);
}

std::unique_ptr<TControlPeer> TWin32WidgetSet::CreatePeer(TWindowPeer& Window, TControl& Control)
{
    auto& Form = dynamic_cast<TWin32Form&>(Window);
    switch (Control.Kind) {
    case TControlKind::ckEdit:
        return std::make_unique<TWin32Edit>(Form, static_cast<TEdit&>(Control));
    case TControlKind::ckLabel:
        return std::make_unique<TWin32Label>(Form, static_cast<TLabel&>(Control));
    case TControlKind::ckSpeedButton:
        return std::make_unique<TWin32SpeedButton>(Form, static_cast<TSpeedButton&>(Control));
    }
    return nullptr; // the core names the control it has no peer for
}

HWND TWin32WidgetSet::Handle(const TForm& Form)
{
    const auto* Window = dynamic_cast<const TWin32Form*>(Form.Window());
    return Window ? Window->Handle() : nullptr;
}

HWND TWin32WidgetSet::Owner() const
{
    return FRunning ? FRunning->Handle() : nullptr;
}

void TWin32WidgetSet::Run(TWindowPeer& MainWindow)
{
    auto& Form = dynamic_cast<TWin32Form&>(MainWindow);
    if (!Form.Handle())
        return;
    FRunning = &Form;
    Form.SetQuitOnDestroy(true);
    // The first ShowWindow takes its state from the shortcut that started the program; a
    // fixed dialog shows at its own size and place all the same.
    ShowWindow(Form.Handle(), SW_SHOWNORMAL);
    if (IsZoomed(Form.Handle()))
        ShowWindow(Form.Handle(), SW_SHOWNORMAL);
    UpdateWindow(Form.Handle());
    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
        // Tab and Shift+Tab between the fields; the form's own handle is read afresh, as a
        // closed window leaves none.
        if (Form.DialogMessage(Message))
            continue;
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
    Form.SetQuitOnDestroy(false);
    FRunning = nullptr;
}

void TWin32WidgetSet::Post(std::function<void()> Callback)
{
    FPosted.push_back(std::move(Callback));
    if (FPostWindow && PostMessageW(FPostWindow, WM_POSTED, 0, 0))
        return;
    // The queue refused (full, or the window gone): a timer's message takes no place in it.
    // Never now, from inside the event: what is posted may be a box.
    if (!Retrying) {
        FRetryTimer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, RetryProc);
        if (FRetryTimer)
            Retrying = this;
    }
}

void TWin32WidgetSet::RunPosted()
{
    // Whatever waits: a callback whose message was refused runs with the next that came.
    for (std::size_t Waiting = FPosted.size(); Waiting > 0 && !FPosted.empty(); --Waiting) {
        const std::function<void()> Callback = std::move(FPosted.front());
        FPosted.pop_front();
        Callback();
    }
}

void CALLBACK TWin32WidgetSet::RetryProc(HWND, UINT, UINT_PTR Timer, DWORD) noexcept
{
    KillTimer(nullptr, Timer);
    TWin32WidgetSet* const Self = Retrying;
    Retrying = nullptr;
    if (!Self)
        return;
    try {
        Self->RunPosted();
    } catch (...) {
        // Nothing of ours unwinds into user32's frames.
    }
}

LRESULT CALLBACK TWin32WidgetSet::PostedProc(HWND Window, UINT Message, WPARAM W, LPARAM L) noexcept
{
    if (Message == WM_NCCREATE)
        SetWindowLongPtrW(
            Window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(L)->lpCreateParams));
    auto* Self = reinterpret_cast<TWin32WidgetSet*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (Message == WM_POSTED && Self) {
        try {
            Self->RunPosted();
        } catch (...) {
            // Nothing of ours unwinds into user32's frames.
        }
        return 0;
    }
    return DefWindowProcW(Window, Message, W, L);
}

std::unique_ptr<TBoxMeasure> TWin32WidgetSet::MeasureErrorBox()
{
    return std::make_unique<TWin32BoxMeasure>(Owner());
}

void TWin32WidgetSet::ShowErrorBox(const String& Caption, const String& Text, std::function<void()> Closed)
{
    // Owned by the form, which is disabled meanwhile: no second click gets to the button.
    // Modal: closed once it returns.
    MessageBoxW(Owner(), ToWide(Text).c_str(), ToWide(Caption).c_str(), MB_OK | MB_ICONSTOP);
    Closed();
}
