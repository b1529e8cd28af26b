// SPDX-License-Identifier: MIT
// The Windows side of InstallerTest.sh, run under Wine: what Windows itself reads of an
// installed program, printed as NAME=VALUE lines in UTF-8.
//   version FILE          the fixed file and product versions and the English strings
//   shortcut LNK          a shortcut's target, arguments and icon
//   values KEY            the values of HKLM\KEY in the 64-bit registry (exit 3 if no key)
//   run EXE CLASS TITLE   starts EXE, waits for its top-level window, closes it with
//                         WM_CLOSE and prints the exit code
//   exec COMMAND_LINE     runs a command line as Windows would and prints its exit code
//   wait CLASS TITLE      waits for a top-level window of any process to show
//   close CLASS TITLE     closes that window with WM_CLOSE and waits for its process to end
//   gone IMAGE            waits until no process runs the program file named IMAGE
//   onscreen COMMAND_LINE runs an installer on screen: clicks its first page's default
//                         button, then prints the text of the first box with a Retry
//                         button, cancels it (or aborts) and prints the exit code
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void print(const std::wstring& name, const std::wstring& value)
{
    std::wstring line = name + L"=" + value + L"\n";
    int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size, nullptr,
                        nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::wstring fourNumbers(DWORD high, DWORD low)
{
    return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
           std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
}

int version(const wchar_t* file)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (size == 0)
        return 1;
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(file, 0, size, data.data()))
        return 1;
    void* block = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", &block, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return 1;
    auto* fixed = static_cast<VS_FIXEDFILEINFO*>(block);
    print(L"FixedFileVersion", fourNumbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    print(L"FixedProductVersion", fourNumbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
    // The strings of the first translation, the one Explorer shows.
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &block, &length) || length < 4)
        return 1;
    auto* translation = static_cast<WORD*>(block);
    wchar_t prefix[64];
    swprintf(prefix, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                                L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        if (VerQueryValueW(data.data(), (std::wstring(prefix) + name).c_str(), &block, &length))
            print(name, static_cast<wchar_t*>(block));
    }
    return 0;
}

int shortcut(const wchar_t* file)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    int result = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
        SUCCEEDED(persist->Load(file, STGM_READ))) {
        wchar_t text[MAX_PATH * 2] = {};
        int index = -1;
        link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
        print(L"Target", text);
        text[0] = 0;
        link->GetArguments(text, MAX_PATH * 2);
        print(L"Arguments", text);
        text[0] = 0;
        link->GetIconLocation(text, MAX_PATH * 2, &index);
        print(L"Icon", std::wstring(text) + L"," + std::to_wstring(index));
        result = 0;
    }
    if (persist)
        persist->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return result;
}

int values(const wchar_t* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return 3;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        DWORD type = 0;
        BYTE data[4096];
        DWORD dataSize = sizeof(data) - sizeof(wchar_t);
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            data[dataSize] = data[dataSize + 1] = 0;
            print(name, reinterpret_cast<wchar_t*>(data));
        } else if (type == REG_DWORD && dataSize == 4) {
            DWORD number = 0;
            memcpy(&number, data, 4);
            print(name, L"dword:" + std::to_wstring(number));
        } else {
            print(name, L"type:" + std::to_wstring(type));
        }
    }
    RegCloseKey(key);
    return 0;
}

struct Search
{
    DWORD process;
    const wchar_t* className;
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[256] = {};
    wchar_t title[256] = {};
    GetClassNameW(window, className, 256);
    GetWindowTextW(window, title, 256);
    if ((search->process == 0 || process == search->process) && IsWindowVisible(window) &&
        wcscmp(className, search->className) == 0 && wcscmp(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Starts a command line and hands back its process, or null.
HANDLE start(std::wstring commandLine)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return nullptr;
    CloseHandle(info.hThread);
    return info.hProcess;
}

// Bounded waits keep a program that hangs from hanging the test; they time nothing.
constexpr DWORD patience = 120000;

int finish(HANDLE process)
{
    DWORD code = 0;
    if (WaitForSingleObject(process, patience) != WAIT_OBJECT_0) {
        print(L"Ended", L"timeout");
        TerminateProcess(process, 255);
        CloseHandle(process);
        return 1;
    }
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    print(L"ExitCode", std::to_wstring(code));
    return 0;
}

int run(const wchar_t* exe, const wchar_t* className, const wchar_t* title)
{
    HANDLE process = start(std::wstring(L"\"") + exe + L"\"");
    if (!process)
        return 1;
    Search search = {GetProcessId(process), className, title, nullptr};
    for (DWORD waited = 0; !search.found && waited < patience; waited += 100) {
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0)
            break;
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    }
    print(L"Window", search.found ? L"found" : L"missing");
    if (!search.found) {
        TerminateProcess(process, 255);
        CloseHandle(process);
        return 1;
    }
    PostMessageW(search.found, WM_CLOSE, 0, 0);
    return finish(process);
}

// The window, of any process, once it shows; null after the bounded wait.
HWND waitForWindow(const wchar_t* className, const wchar_t* title)
{
    Search search = {0, className, title, nullptr};
    for (DWORD waited = 0; !search.found && waited < patience; waited += 100) {
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(100);
    }
    return search.found;
}

int wait(const wchar_t* className, const wchar_t* title)
{
    HWND window = waitForWindow(className, title);
    print(L"Window", window ? L"found" : L"missing");
    return window ? 0 : 1;
}

int close(const wchar_t* className, const wchar_t* title)
{
    HWND window = waitForWindow(className, title);
    print(L"Window", window ? L"found" : L"missing");
    if (!window)
        return 1;
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process)
        return 1;
    PostMessageW(window, WM_CLOSE, 0, 0);
    return finish(process);
}

bool running(const wchar_t* image)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return true;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry))
        found = _wcsicmp(entry.szExeFile, image) == 0;
    CloseHandle(snapshot);
    return found;
}

int gone(const wchar_t* image)
{
    DWORD waited = 0;
    for (; running(image) && waited < patience; waited += 100)
        Sleep(100);
    print(L"Gone", waited < patience ? L"yes" : L"timeout");
    return waited < patience ? 0 : 1;
}

struct Dialogs
{
    DWORD process;
    std::vector<HWND> found;
};

// The visible dialog windows (pages and boxes) of a process.
std::vector<HWND> dialogsOf(DWORD process)
{
    Dialogs search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* search = reinterpret_cast<Dialogs*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (owner == search->process && IsWindowVisible(window) && wcscmp(className, L"#32770") == 0)
                search->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int onscreen(const wchar_t* commandLine)
{
    HANDLE process = start(commandLine);
    if (!process)
        return 1;
    const DWORD id = GetProcessId(process);
    HWND started = nullptr; // the window whose default button was clicked
    for (DWORD waited = 0; waited < patience; waited += 100) {
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0)
            break;
        for (HWND window : dialogsOf(id)) {
            if (GetDlgItem(window, IDRETRY)) {
                // A message box's text is the static of ID 0xFFFF.
                wchar_t text[1024] = {};
                GetDlgItemTextW(window, 0xFFFF, text, 1024);
                print(L"Box", text);
                HWND answer = GetDlgItem(window, IDCANCEL);
                print(L"Cancel", answer ? L"yes" : L"no");
                if (!answer)
                    answer = GetDlgItem(window, IDABORT);
                PostMessageW(answer, BM_CLICK, 0, 0);
                return finish(process);
            }
            if (!started && IsWindowEnabled(GetDlgItem(window, IDOK))) {
                started = window;
                PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
            }
        }
    }
    print(L"Box", L"none");
    TerminateProcess(process, 255);
    return finish(process);
}

int exec(const wchar_t* commandLine)
{
    HANDLE process = start(commandLine);
    return process ? finish(process) : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    std::wstring command = argc > 1 ? argv[1] : L"";
    int result = 2;
    if (command == L"version" && argc == 3)
        result = version(argv[2]);
    else if (command == L"shortcut" && argc == 3)
        result = shortcut(argv[2]);
    else if (command == L"values" && argc == 3)
        result = values(argv[2]);
    else if (command == L"run" && argc == 5)
        result = run(argv[2], argv[3], argv[4]);
    else if (command == L"exec" && argc == 3)
        result = exec(argv[2]);
    else if (command == L"wait" && argc == 4)
        result = wait(argv[2], argv[3]);
    else if (command == L"close" && argc == 4)
        result = close(argv[2], argv[3]);
    else if (command == L"gone" && argc == 3)
        result = gone(argv[2]);
    else if (command == L"onscreen" && argc == 3)
        result = onscreen(argv[2]);
    else
        std::fputs("usage: probe version|shortcut|values|run|exec|wait|close|gone|onscreen ARGS\n", stderr);
    std::fflush(stdout);
    return result;
}
