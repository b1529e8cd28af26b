// SPDX-License-Identifier: MIT
// The bare Windows API doing what brywen.exe shows at start: the same frame and the same five
// controls at the same places, with no form description, no core and no error handling. The
// yardstick for brywen.exe's start-up time and memory.
#include <windows.h>

#include <commctrl.h>

namespace {

// Set from the system in wWinMain before the first call of Scaled, which reads it for each size.
int Dpi = 96;

int Scaled(int Value)
{
    // MulDiv rounds to the nearest integer: at 120 DPI a width of 135 becomes 169 (168.75), where
    // plain division would give 168.
    return MulDiv(Value, Dpi, 96);
}

LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    // DefWindowProcW answers a close request by destroying the window; the quit message posted
    // here then ends the loop in wWinMain.
    if (Message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(Window, Message, W, L);
}

} // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int Show)
{
    INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&Controls);
    Dpi = static_cast<int>(GetDpiForSystem());

    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = FormProc;
    Class.hInstance = Instance;
    Class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    Class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    Class.lpszClassName = L"TBaseline";
    RegisterClassExW(&Class);

    const DWORD Style = WS_CAPTION | WS_SYSMENU;
    RECT Frame{0, 0, Scaled(135), Scaled(100)};
    // Frame goes in as the client area and comes out grown by the borders and caption. Its left
    // and top turn negative, hence the subtractions below.
    AdjustWindowRectExForDpi(&Frame, Style, FALSE, WS_EX_DLGMODALFRAME, static_cast<UINT>(Dpi));
    // Made without WS_VISIBLE, so the form appears only at ShowWindow, with its controls in place.
    // The position is in plain pixels, not scaled.
    HWND Form = CreateWindowExW(WS_EX_DLGMODALFRAME, L"TBaseline", L"\u0411\u0440\u044b\u0432\u0435\u043d",
                                Style, 257, 202, Frame.right - Frame.left, Frame.bottom - Frame.top, nullptr,
                                nullptr, Instance, nullptr);
    // A negative height asks for the height of the characters, not of the cell with its internal
    // leading.
    HFONT Font =
        CreateFontW(-Scaled(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    struct Child
    {
        const wchar_t* Class;
        const wchar_t* Text;
        DWORD Style;
        DWORD ExStyle;
        int Left, Top, Width, Height;
    };
    // Places and sizes are for 96 DPI; the loop below scales them.
    const Child Children[] = {
        {L"STATIC", L"Result", SS_CENTER, 0, 8, 56, 121, 13},
        {L"BUTTON", L"Calculate", BS_PUSHBUTTON, 0, 8, 34, 121, 17},
        {L"EDIT", L"0", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 8, 8, 121, 21},
        {L"EDIT", L"2820", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 8, 72, 57, 21},
        {L"EDIT", L"275", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 72, 72, 57, 21},
    };
    int Id = 100;
    for (const Child& C : Children) {
        // For a child window the menu argument carries the control's identifier, here 100 to 104.
        HWND Control =
            CreateWindowExW(C.ExStyle, C.Class, C.Text, WS_CHILD | WS_VISIBLE | C.Style, Scaled(C.Left),
                            Scaled(C.Top), Scaled(C.Width), Scaled(C.Height), Form,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id++)), Instance, nullptr);
        // The control does not take ownership of the font, so it has to outlive the controls and
        // is deleted after the loop.
        SendMessageW(Control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    }
    ShowWindow(Form, Show);

    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
        // Handles Tab between the fields; a message it has processed must not be dispatched a
        // second time.
        if (IsDialogMessageW(Form, &Message))
            continue;
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
    DeleteObject(Font);
    return 0;
}
