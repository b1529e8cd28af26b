// SPDX-License-Identifier: MIT
#include "Win32Api.h"

namespace {

// The per-monitor functions of Windows 10, 1607 on; looked up, so that the program still
// starts where user32 lacks them.
template <class Function> Function* User32(const char* Name)
{
    // Looked up once per function type. The handle is not counted, so there is nothing to free.
    static const HMODULE User = GetModuleHandleW(L"user32.dll");
    if (!User)
        return nullptr;
    // Through the generic function type, which GCC accepts as a cast between any two.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(User, Name)));
}

UINT ScreenDpi()
{
    const HDC Screen = GetDC(nullptr);
    const int Dpi = Screen ? GetDeviceCaps(Screen, LOGPIXELSY) : 0;
    if (Screen)
        ReleaseDC(nullptr, Screen);
    // Without a screen DC, or with a zero answer, the density is 96, so callers can divide by it.
    return Dpi > 0 ? static_cast<UINT>(Dpi) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

UINT WindowDpi(HWND Window)
{
    // Static, so the lookup runs on the first call only, and a null result is kept as well.
    static auto* const GetDpiForWindowFn = User32<UINT WINAPI(HWND)>("GetDpiForWindow");
    // GetDpiForWindow answers 0 for a handle that is no window, which falls through to the
    // screen's density.
    if (GetDpiForWindowFn && Window)
        if (const UINT Dpi = GetDpiForWindowFn(Window))
            return Dpi;
    return ScreenDpi();
}

void AdjustWindowRectForDpi(RECT& Rect, DWORD Style, DWORD ExStyle, UINT Dpi)
{
    static auto* const AdjustFn =
        User32<BOOL WINAPI(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    // FALSE means no menu bar: a window with one would come out too short. The older call knows no
    // Dpi and uses the system's metrics.
    if (!AdjustFn || !AdjustFn(&Rect, Style, FALSE, ExStyle, Dpi))
        AdjustWindowRectEx(&Rect, Style, FALSE, ExStyle);
}

int SystemMetric(int Index, UINT Dpi)
{
    static auto* const MetricFn = User32<int WINAPI(int, UINT)>("GetSystemMetricsForDpi");
    return MetricFn ? MetricFn(Index, Dpi) : GetSystemMetrics(Index);
}

NONCLIENTMETRICSW NonClientMetrics(UINT Dpi)
{
    static auto* const ParametersFn =
        User32<BOOL WINAPI(UINT, UINT, PVOID, UINT, UINT)>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW Metrics{};
    Metrics.cbSize = sizeof Metrics;
    if (ParametersFn && ParametersFn(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0, Dpi))
        return Metrics;
    // Cleared again, since the failed call may have written part of it; cbSize must be set before
    // each call.
    Metrics = {};
    Metrics.cbSize = sizeof Metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0)) {
        // Negative asks for the character height, not the cell's: at 144 dpi, 12 becomes -18.
        Metrics.lfMessageFont.lfHeight = -Scaled(12, Dpi);
        lstrcpynW(Metrics.lfMessageFont.lfFaceName, L"Segoe UI", LF_FACESIZE);
    }
    return Metrics;
}

String WindowText(HWND Window)
{
    const int Length = GetWindowTextLengthW(Window);
    if (Length <= 0)
        return {};
    std::wstring Text(static_cast<std::size_t>(Length) + 1, L'\0');
    const int Copied = GetWindowTextW(Window, Text.data(), Length + 1);
    // Cuts the terminator's place, and whatever is missing if the text shrank between the two
    // calls; a failed copy leaves an empty string.
    Text.resize(static_cast<std::size_t>(Copied > 0 ? Copied : 0));
    return FromWide(Text);
}
