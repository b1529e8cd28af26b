// SPDX-License-Identifier: MIT
#include "Win32Icons.h"

namespace {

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

void Replace(HWND Frame, WPARAM Which, HICON Icon, HICON& Held)
{
    if (!Icon)
        return;
    SendMessageW(Frame, WM_SETICON, Which, reinterpret_cast<LPARAM>(Icon));
    if (Held)
        DestroyIcon(Held);
    Held = Icon;
}

} // namespace

HICON ClassIcon(bool Small)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                         GetSystemMetrics(Small ? SM_CXSMICON : SM_CXICON),
                                         GetSystemMetrics(Small ? SM_CYSMICON : SM_CYICON), LR_SHARED));
}

TWin32FrameIcons::~TWin32FrameIcons()
{
    if (FBig)
        DestroyIcon(FBig);
    if (FSmall)
        DestroyIcon(FSmall);
}

void TWin32FrameIcons::Set(HWND Frame, UINT Dpi)
{
    Replace(Frame, ICON_BIG, MainIcon(SystemMetric(SM_CXICON, Dpi), SystemMetric(SM_CYICON, Dpi)), FBig);
    Replace(Frame, ICON_SMALL, MainIcon(SystemMetric(SM_CXSMICON, Dpi), SystemMetric(SM_CYSMICON, Dpi)),
            FSmall);
}
