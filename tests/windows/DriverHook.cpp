// SPDX-License-Identifier: MIT
// Loaded into the program's process by the driver's hook: answers, from inside, what another
// process cannot read (Wine keeps menus, icons and accessible objects per process).
#include <windows.h>

#include "Win32AccessibilityIds.h"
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

// The face and character height of the font a control draws with.
std::string Font(HWND Control)
{
    LOGFONTW Font{};
    const auto Handle = reinterpret_cast<HFONT>(SendMessageW(Control, WM_GETFONT, 0, 0));
    if (!Handle || !GetObjectW(Handle, sizeof Font, &Font))
        return "none";
    return std::to_string(Font.lfHeight) + ' ' + Utf8(Font.lfFaceName, wcslen(Font.lfFaceName));
}

// UI Automation's LiveSetting of a window, read through IUIAutomation. mingw-w64 declares no
// UI Automation client interfaces: the two methods needed are called through their places in
// the interfaces' tables (ElementFromHandle the 7th of IUIAutomation, GetCurrentPropertyValue
// the 11th of IUIAutomationElement, counting IUnknown's three).
std::string LiveSetting(HWND Window)
{
    constexpr GUID AutomationClass = {
        0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
    constexpr GUID AutomationInterface = {
        0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
    constexpr int LiveSettingPropertyId = 30135;
    void* Automation = nullptr;
    if (FAILED(CoCreateInstance(AutomationClass, nullptr, CLSCTX_INPROC_SERVER, AutomationInterface,
                                &Automation)))
        return "noautomation";
    using TElementFromHandle = HRESULT(STDMETHODCALLTYPE*)(void*, HWND, void**);
    using TPropertyValue = HRESULT(STDMETHODCALLTYPE*)(void*, int, VARIANT*);
    using TRelease = ULONG(STDMETHODCALLTYPE*)(void*);
    const auto Method = [](void* Object, int Index) { return (*static_cast<void***>(Object))[Index]; };
    void* Element = nullptr;
    std::string Answer = "noelement";
    if (SUCCEEDED(
            reinterpret_cast<TElementFromHandle>(Method(Automation, 6))(Automation, Window, &Element)) &&
        Element) {
        VARIANT Value;
        VariantInit(&Value);
        Answer = SUCCEEDED(reinterpret_cast<TPropertyValue>(Method(Element, 10))(
                     Element, LiveSettingPropertyId, &Value)) &&
                         V_VT(&Value) == VT_I4
                     ? std::to_string(V_I4(&Value))
                     : "novalue";
        VariantClear(&Value);
        reinterpret_cast<TRelease>(Method(Element, 2))(Element);
    }
    reinterpret_cast<TRelease>(Method(Automation, 2))(Automation);
    return Answer;
}

// The label's LiveSetting, after what this Wine answers for a static of the hook's own set
// to Polite (1): "code value" for each.
std::string LiveRegion(HWND Label)
{
    HWND Static =
        CreateWindowExW(0, L"Static", L"", SS_LEFT, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    void* Services = nullptr;
    HRESULT Result = CoCreateInstance(AccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                      AccPropServicesInterface, &Services);
    auto* Props = static_cast<IAccPropServices*>(Services);
    if (SUCCEEDED(Result)) {
        VARIANT Polite;
        VariantInit(&Polite);
        V_VT(&Polite) = VT_I4;
        V_I4(&Polite) = LiveSettingPolite;
        Result = Props->SetHwndProp(Static, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    LiveSettingProperty, Polite);
    }
    char Code[16];
    std::snprintf(Code, sizeof Code, "%08lx", static_cast<unsigned long>(Result));
    std::string Answer = std::string(Code) + ' ' + (SUCCEEDED(Result) ? LiveSetting(Static) : "unset");
    if (Props) {
        Props->ClearHwndProps(Static, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &LiveSettingProperty,
                              1);
        Props->Release();
    }
    DestroyWindow(Static);
    return Answer + ' ' + LiveSetting(Label);
}

// The program's answers to a change of density to Dpi, as a move to another monitor brings:
// first the size it asks for there, then the move itself, to a rectangle elsewhere (where the
// other monitor is) scaled the naive way (the frame grown with the client area), as Windows
// suggests where the frame does not scale. Answers whether it answered, the size it asked
// for, the frame's own width and height at Dpi, and the suggested rectangle's top-left corner.
std::string ChangeDensity(HWND Form, UINT Dpi)
{
    SIZE Asked{0, 0};
    const LRESULT Answered =
        SendMessageW(Form, 0x02E4 /* WM_GETDPISCALEDSIZE */, Dpi, reinterpret_cast<LPARAM>(&Asked));
    RECT Now{};
    GetWindowRect(Form, &Now);
    const HDC Screen = GetDC(nullptr);
    const UINT Old = static_cast<UINT>(GetDeviceCaps(Screen, LOGPIXELSY)); // where the window was laid out
    ReleaseDC(nullptr, Screen);
    const LONG Left = Now.left + 40, Top = Now.top + 30;
    RECT Suggested{Left, Top,
                   Left + MulDiv(Now.right - Now.left, static_cast<int>(Dpi), static_cast<int>(Old)),
                   Top + MulDiv(Now.bottom - Now.top, static_cast<int>(Dpi), static_cast<int>(Old))};
    // The frame the system gives the window's style at that density, to tell the client area
    // inside the size asked for.
    RECT Frame{0, 0, 0, 0};
    using TAdjust = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    const auto Adjust = reinterpret_cast<TAdjust>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    const auto Style = static_cast<DWORD>(GetWindowLongPtrW(Form, GWL_STYLE));
    const auto ExStyle = static_cast<DWORD>(GetWindowLongPtrW(Form, GWL_EXSTYLE));
    if (!Adjust || !Adjust(&Frame, Style, FALSE, ExStyle, Dpi))
        AdjustWindowRectEx(&Frame, Style, FALSE, ExStyle);
    SendMessageW(Form, WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
    return std::to_string(Answered) + ' ' + std::to_string(Asked.cx) + ' ' + std::to_string(Asked.cy) + ' ' +
           std::to_string(Frame.right - Frame.left) + ' ' + std::to_string(Frame.bottom - Frame.top) + ' ' +
           std::to_string(Left) + ' ' + std::to_string(Top);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK CallWndProc(int Code, WPARAM W, LPARAM L)
{
    const auto* Call = reinterpret_cast<const CWPSTRUCT*>(L);
    if (Code == HC_ACTION && Call->message == RegisterWindowMessageW(L"brywen-driver-query")) {
        // The query: 1 to 4; past 0x10000 a change of density to the dpi in the low word; past
        // 0x20000 the font, past 0x30000 the live setting, of the control of the index there.
        const WPARAM Query = Call->wParam;
        const std::string Answer =
            Query == 1         ? SystemMenu(Call->hwnd)
            : Query == 2       ? Icons(Call->hwnd)
            : Query == 4       ? Accessibility(Call->hwnd)
            : Query >= 0x30000 ? LiveRegion(GetDlgItem(Call->hwnd, FirstControlId + (Query & 0xFFFF)))
            : Query >= 0x20000 ? Font(GetDlgItem(Call->hwnd, FirstControlId + (Query & 0xFFFF)))
            : Query >= 0x10000 ? ChangeDensity(Call->hwnd, static_cast<UINT>(Query & 0xFFFF))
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
