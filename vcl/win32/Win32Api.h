// SPDX-License-Identifier: MIT
// The Windows API as the back-end uses it: wide functions only, no min/max macros, and the
// text conversion at the edge between the core's UTF-16 and the API's wchar_t.
#pragma once

#include "SysUtils.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

// windows.h makes CreateWindow a macro, which would rename TWidgetSet's member.
#undef CreateWindow

#include <string>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows keeps text in UTF-16");

inline std::wstring ToWide(const String& Text)
{
    return std::wstring(Text.begin(), Text.end());
}

inline String FromWide(std::wstring_view Text)
{
    return String(Text.begin(), Text.end());
}

// The whole text of a window, as WM_GETTEXT answers it.
String WindowText(HWND Window);

// The window's dots per inch: GetDpiForWindow where Windows has it (10, 1607 on), else the
// screen's.
UINT WindowDpi(HWND Window);

inline int Scaled(int Value, UINT Dpi)
{
    return MulDiv(Value, static_cast<int>(Dpi), USER_DEFAULT_SCREEN_DPI);
}

// The outer rectangle for a client rectangle at Dpi, with the frame metrics of that density
// where Windows can tell them.
void AdjustWindowRectForDpi(RECT& Rect, DWORD Style, DWORD ExStyle, UINT Dpi);

// A system metric at Dpi (an icon's size, say).
int SystemMetric(int Index, UINT Dpi);

// The fonts of the frame and the message box at Dpi.
NONCLIENTMETRICSW NonClientMetrics(UINT Dpi);
