// SPDX-License-Identifier: MIT
// Loaded into the program's process by the driver's hook: answers, from inside, what another
// process cannot read (Wine keeps menus, icons and accessible objects per process).
#include <windows.h>

#include "Win32ControlIds.h"

#include <oleacc.h>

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

constexpr GUID AccessibleInterface = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr GUID AccNameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
constexpr GUID AccPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID AccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

std::string Utf8(const wchar_t* Text, UINT Length)
{
    const int Size =
        WideCharToMultiByte(CP_UTF8, 0, Text, static_cast<int>(Length), nullptr, 0, nullptr, nullptr);
    std::string Result(static_cast<size_t>(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text, static_cast<int>(Length), Result.data(), Size, nullptr, nullptr);
    return Result;
}

// What a screen reader reads of a window's client object: its role, then its name if it has one.
std::string RoleAndName(HWND Window)
{
    IAccessible* Object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Window, static_cast<DWORD>(OBJID_CLIENT), AccessibleInterface,
                                          reinterpret_cast<void**>(&Object))) ||
        !Object)
        return "none";
    VARIANT Self;
    VariantInit(&Self);
    V_VT(&Self) = VT_I4;
    V_I4(&Self) = CHILDID_SELF;
    VARIANT Role;
    VariantInit(&Role);
    std::string Answer = SUCCEEDED(Object->get_accRole(Self, &Role)) && V_VT(&Role) == VT_I4
                             ? std::to_string(V_I4(&Role))
                             : "?";
    VariantClear(&Role);
    BSTR Name = nullptr;
    if (Object->get_accName(Self, &Name) == S_OK && Name)
        Answer += ' ' + Utf8(Name, SysStringLen(Name));
    SysFreeString(Name);
    Object->Release();
    return Answer;
}

// What this Wine answers for windows of the hook's own, so that a gap of Wine's is told apart
// from a fault of the program's: a plain push button's role, a plain static's, and the name of
// a static annotated through IAccPropServices.
std::string References()
{
    const auto Make = [](LPCWSTR Class, DWORD Style) {
        return CreateWindowExW(0, Class, L"", Style, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    };
    HWND Button = Make(L"Button", BS_PUSHBUTTON);
    HWND Static = Make(L"Static", SS_LEFT);
    std::string Answer = "button " + RoleAndName(Button) + "\tstatic " + RoleAndName(Static);
    void* Services = nullptr;
    HRESULT Result = CoCreateInstance(AccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                      AccPropServicesInterface, &Services);
    auto* Props = static_cast<IAccPropServices*>(Services);
    if (SUCCEEDED(Result))
        Result = Props->SetHwndPropStr(Static, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                       AccNameProperty, L"annotated");
    char Code[16];
    std::snprintf(Code, sizeof Code, "%08lx", static_cast<unsigned long>(Result));
    Answer += std::string("\tannotated ") + Code + ' ' + RoleAndName(Static);
    if (Props) {
        Props->ClearHwndProps(Static, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &AccNameProperty, 1);
        Props->Release();
    }
    DestroyWindow(Static);
    DestroyWindow(Button);
    return Answer;
}

// Role and name of each control, "index role name" tab-separated, then the references.
std::string Accessibility(HWND Form)
{
    std::string Answer;
    for (int Index = 0; const HWND Control = GetDlgItem(Form, FirstControlId + Index); ++Index)
        Answer += std::to_string(Index) + ' ' + RoleAndName(Control) + '\t';
    return Answer + References();
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK CallWndProc(int Code, WPARAM W, LPARAM L)
{
    const auto* Call = reinterpret_cast<const CWPSTRUCT*>(L);
    if (Code == HC_ACTION && Call->message == RegisterWindowMessageW(L"brywen-driver-query")) {
        const std::string Answer = Call->wParam == 1   ? SystemMenu(Call->hwnd)
                                   : Call->wParam == 2 ? Icons(Call->hwnd)
                                   : Call->wParam == 4 ? Accessibility(Call->hwnd)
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
