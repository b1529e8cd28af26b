// SPDX-License-Identifier: MIT
// The program's icon, MAINICON, on the form's window class and frame.
#pragma once

#include "Win32Api.h"

// MAINICON at the system's icon sizes, shared: for a window class.
HICON ClassIcon(bool Small);

// The frame's own icons at a density, replaced on a change of density.
class TWin32FrameIcons
{
public:
    TWin32FrameIcons() = default;
    TWin32FrameIcons(const TWin32FrameIcons&) = delete;
    TWin32FrameIcons& operator=(const TWin32FrameIcons&) = delete;
    ~TWin32FrameIcons();

    void Set(HWND Frame, UINT Dpi);

private:
    HICON FBig = nullptr;
    HICON FSmall = nullptr;
};
