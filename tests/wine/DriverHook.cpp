// SPDX-License-Identifier: MIT
// Loaded into the program's process by the driver's hook: answers, from inside, what another
// process cannot read (Wine keeps menus and icons per process).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string IconSize(HICON Icon)
{
    ICONINFO Info{};
    if (!Icon || !GetIconInfo(Icon, &Info))
        return "0 0";
    BITMAP Bits{};
    GetObjectW(Info.hbmColor ? Info.hbmColor : Info.hbmMask, sizeof Bits, &Bits);
    // A mask without colour holds the AND and the XOR halves one above the other.
    const LONG Height = Info.hbmColor ? Bits.bmHeight : Bits.bmHeight / 2;
    if (Info.hbmColor)
        DeleteObject(Info.hbmColor);
    DeleteObject(Info.hbmMask);
    return std::to_string(Bits.bmWidth) + ' ' + std::to_string(Height);
}

// The window's own big and small icons, then its class's.
std::string Icons(HWND Form)
{
    const auto Own = [Form](WPARAM Which) {
        return IconSize(reinterpret_cast<HICON>(SendMessageW(Form, WM_GETICON, Which, 0)));
    };
    const auto OfClass = [Form](int Which) {
        return IconSize(reinterpret_cast<HICON>(GetClassLongPtrW(Form, Which)));
    };
    return Own(ICON_BIG) + ' ' + Own(ICON_SMALL) + ' ' + OfClass(GCLP_HICON) + ' ' + OfClass(GCLP_HICONSM);
}

// The system menu's item IDs in hexadecimal, separators left out, "/d" after a disabled one.
std::string SystemMenu(HWND Form)
{
    HMENU Menu = GetSystemMenu(Form, FALSE);
    std::string Answer;
    const int Count = Menu ? GetMenuItemCount(Menu) : 0;
    for (int I = 0; I < Count; ++I) {
        MENUITEMINFOW Item{};
        Item.cbSize = sizeof Item;
        Item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE;
        if (!GetMenuItemInfoW(Menu, static_cast<UINT>(I), TRUE, &Item) || (Item.fType & MFT_SEPARATOR))
            continue;
        char Id[16];
        std::snprintf(Id, sizeof Id, "%04X%s", Item.wID, (Item.fState & MFS_DISABLED) ? "/d" : "");
        Answer += Answer.empty() ? Id : std::string(" ") + Id;
    }
    return Answer.empty() ? "none" : Answer;
}

// Which of the system's icons the thread's message box shows.
std::string BoxIcon()
{
    HWND Box = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Param) -> BOOL {
            wchar_t Class[16] = {};
            GetClassNameW(Window, Class, 16);
            if (lstrcmpW(Class, L"#32770") != 0 || !IsWindowVisible(Window))
                return TRUE;
            *reinterpret_cast<HWND*>(Param) = Window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&Box));
    if (!Box)
        return "nobox";
    struct Search
    {
        HICON Icon;
    } Found{nullptr};
    EnumChildWindows(
        Box,
        [](HWND Child, LPARAM Param) -> BOOL {
            if ((GetWindowLongW(Child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
                return TRUE;
            reinterpret_cast<Search*>(Param)->Icon =
                reinterpret_cast<HICON>(SendMessageW(Child, STM_GETICON, 0, 0));
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&Found));
    // The system's icons (IDI_HAND, IDI_EXCLAMATION, ...) are shared: one handle each in a process.
    const struct
    {
        LPCWSTR Id;
        const char* Name;
    } Known[] = {{MAKEINTRESOURCEW(32513), "stop"},
                 {MAKEINTRESOURCEW(32515), "warning"},
                 {MAKEINTRESOURCEW(32516), "information"},
                 {MAKEINTRESOURCEW(32514), "question"}};
    if (!Found.Icon)
        return "none";
    for (const auto& Icon : Known)
        if (LoadIconW(nullptr, Icon.Id) == Found.Icon)
            return Icon.Name;
    return "other";
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK CallWndProc(int Code, WPARAM W, LPARAM L)
{
    const auto* Call = reinterpret_cast<const CWPSTRUCT*>(L);
    if (Code == HC_ACTION && Call->message == RegisterWindowMessageW(L"brywen-driver-query")) {
        const std::string Answer = Call->wParam == 1   ? SystemMenu(Call->hwnd)
                                   : Call->wParam == 2 ? Icons(Call->hwnd)
                                                       : BoxIcon();
        const std::wstring Name = L"Local\\brywen-driver-" + std::to_wstring(Call->lParam);
        if (HANDLE Mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, Name.c_str())) {
            if (auto* View = static_cast<char*>(MapViewOfFile(Mapping, FILE_MAP_WRITE, 0, 0, 0))) {
                std::memcpy(View, Answer.c_str(), std::min<size_t>(Answer.size() + 1, 4095));
                UnmapViewOfFile(View);
            }
            CloseHandle(Mapping);
        }
    }
    return CallNextHookEx(nullptr, Code, W, L);
}
