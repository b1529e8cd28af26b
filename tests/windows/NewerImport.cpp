// SPDX-License-Identifier: MIT
// A program that ImportTest.sh must refuse: built like brywen.exe, for Windows 7, but calling
// a Windows 10 function (1607) directly instead of looking it up at run time. The Windows 7
// headers do not declare it, so it is declared here, as a careless port might.
#include <windows.h>

extern "C" __declspec(dllimport) UINT WINAPI GetDpiForWindow(HWND Window);

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return static_cast<int>(GetDpiForWindow(GetDesktopWindow()));
}
