// SPDX-License-Identifier: MIT
// The Windows side of the GUI test: reads one command a line on standard input and answers
// one line on standard output, "ok ..." or "error ...". Texts travel as UTF-8 with \\, \t,
// \n, \r and \xHH escapes, so that spaces, tabs and any letter survive the line protocol.
#include <windows.h>

#include "Win32AccessibilityIds.h"
#include "Win32ControlIds.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// How long a command waits for what it looks for, and for the program to answer a message:
// the calculation may keep the program busy for a while.
constexpr DWORD Patience = 30000;

// Set by find once a visible window turns up. Both find and findbox reset it first, and findbox
// leaves it null, so verbs that act on the form itself need find.
HWND Form = nullptr;
// Owned here: Launch closes the previous handle before it stores a new one, and exitcode waits on
// it. Closing the handle does not end the process.
HANDLE Launched = nullptr; // the program the driver started itself
// Zero until find or findbox succeeds. Run accepts it in place of Form, which is how box verbs
// work for a program without a window of its own.
DWORD AppProcess = 0;
// The thread that created the found window or box. AskInside hooks this thread and the focus verb
// asks for its input state.
DWORD AppThread = 0;

// The conversion runs twice: once without a buffer to learn the size, once to fill it. The length
// is passed explicitly, so no terminator is counted or written.
std::string Utf8(std::wstring_view Text)
{
    // The Windows call treats a length of zero as an error, so an empty text is answered before
    // it.
    if (Text.empty())
        return {};
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string Result(static_cast<size_t>(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(), Size, nullptr,
                        nullptr);
    return Result;
}

std::wstring Utf16(std::string_view Text)
{
    // As in Utf8, a zero length would be an error for the conversion call.
    if (Text.empty())
        return {};
    const int Size = MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
    std::wstring Result(static_cast<size_t>(Size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(), Size);
    return Result;
}

// Works on the UTF-8 bytes, not on the wide characters: bytes from 0x80 up pass through unchanged,
// while control bytes are spelled out. An escape character (0x1b) becomes the four characters
// \x1b.
std::string Escape(std::wstring_view Text)
{
    std::string Result;
    for (const char C : Utf8(Text)) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for less
        // than 0x20; the unsigned copy keeps letters beyond ASCII out of the \xHH branch.
        const auto Byte = static_cast<unsigned char>(C);
        if (C == '\\')
            Result += "\\\\";
        else if (C == '\t')
            Result += "\\t";
        else if (C == '\n')
            Result += "\\n";
        else if (C == '\r')
            Result += "\\r";
        else if (Byte < 0x20 || Byte == 0x7f) {
            // Holds the backslash, the x, two digits and the terminator.
            char Hex[5];
            std::snprintf(Hex, sizeof Hex, "\\x%02x", Byte);
            Result += Hex;
        } else
            Result += C;
    }
    return Result;
}

// The reverse of Escape. It collects bytes and decodes them as UTF-8 only at the end, so a
// character may be spelled in several escapes: \xc3\xa9 gives one letter, é.
std::wstring Unescape(std::string_view Text)
{
    std::string Bytes;
    for (size_t I = 0; I < Text.size(); ++I) {
        // A backslash that ends the text has nothing to escape and is kept as it stands.
        if (Text[I] != '\\' || I + 1 == Text.size()) {
            Bytes += Text[I];
            continue;
        }
        const char Next = Text[++I];
        if (Next == 't')
            Bytes += '\t';
        else if (Next == 'n')
            Bytes += '\n';
        else if (Next == 'r')
            Bytes += '\r';
        else if (Next == 'x' && I + 2 < Text.size()) {
            Bytes += static_cast<char>(std::stoi(std::string(Text.substr(I + 1, 2)), nullptr, 16));
            I += 2;
        } else
            Bytes += Next;
    }
    return Utf16(Bytes);
}

// Polls Done until it holds or Patience runs out. Done may have side effects: several callers
// store the window they found from inside it, and read it after a true result.
template <class Predicate> bool WaitFor(Predicate Done)
{
    const ULONGLONG End = GetTickCount64() + Patience;
    for (;;) {
        // Tested before the clock, so a condition that already holds succeeds without a sleep, and
        // Done runs at least once.
        if (Done())
            return true;
        if (GetTickCount64() >= End)
            return false;
        Sleep(20);
    }
}

// Every message to the program's windows goes with a time limit, so that a hung program fails
// the command instead of the whole test.
bool Send(HWND Window, UINT Message, WPARAM W, LPARAM L, DWORD_PTR* Result = nullptr)
{
    DWORD_PTR Ignored = 0;
    // Tells whether the message was answered in time. The window's own answer goes to Result, so a
    // caller that needs to know whether the request succeeded must look at both.
    return SendMessageTimeoutW(Window, Message, W, L, SMTO_NORMAL, Patience, Result ? Result : &Ignored) != 0;
}

// Sends WM_GETTEXT itself because GetWindowText does not fetch the text of a control in another
// process. The system carries the buffer across for this message.
std::wstring TextOf(HWND Window)
{
    DWORD_PTR Length = 0;
    if (!Send(Window, WM_GETTEXTLENGTH, 0, 0, &Length))
        return {};
    // WM_GETTEXT counts the terminator in the buffer size but not in its answer: for "OK" the
    // length is 2, the buffer 3 and Copied 2.
    std::wstring Text(Length + 1, L'\0');
    DWORD_PTR Copied = 0;
    Send(Window, WM_GETTEXT, Text.size(), reinterpret_cast<LPARAM>(Text.data()), &Copied);
    // Cuts off the terminator and any surplus, as the text may have shrunk between the two
    // messages. If the second one fails, Copied is still 0 and the result is empty.
    Text.resize(Copied);
    return Text;
}

std::wstring ClassOf(HWND Window)
{
    // Zeroed, so a window that has gone meanwhile gives an empty name, which matches none of the
    // classes compared here.
    wchar_t Name[64] = {};
    GetClassNameW(Window, Name, 64);
    return Name;
}

// Commas without spaces keep a rectangle together as the value of one field in DescribeBox.
std::string Rect(const RECT& R)
{
    return std::to_string(R.left) + ',' + std::to_string(R.top) + ',' + std::to_string(R.right) + ',' +
           std::to_string(R.bottom);
}

// The program's visible message box, if there is one.
HWND FindBox()
{
    // Carries the result out through the callback's LPARAM: a lambda can serve as a Windows
    // callback only if it captures nothing.
    struct Search
    {
        HWND Found;
    } State{nullptr};
    EnumWindows(
        [](HWND Window, LPARAM Param) -> BOOL {
            DWORD Process = 0;
            GetWindowThreadProcessId(Window, &Process);
            // #32770 is the system's class for dialogs, so any visible top-level dialog of the
            // process counts as a box, not just those made by MessageBox.
            if (Process != AppProcess || !IsWindowVisible(Window) || ClassOf(Window) != L"#32770")
                return TRUE;
            reinterpret_cast<Search*>(Param)->Found = Window;
            // Ends the enumeration at the first match; with several boxes up, the one enumerated
            // first is taken.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&State));
    return State.Found;
}

// Applies the same test as FindBox but goes on to the last window. The two conditions must stay
// alike, or boxes and boxgone would disagree.
int CountBoxes()
{
    int Count = 0;
    EnumWindows(
        [](HWND Window, LPARAM Param) -> BOOL {
            DWORD Process = 0;
            GetWindowThreadProcessId(Window, &Process);
            if (Process == AppProcess && IsWindowVisible(Window) && ClassOf(Window) == L"#32770")
                ++*reinterpret_cast<int*>(Param);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Count));
    return Count;
}

// EnumChildWindows descends into children of children too, so the list holds descendants at any
// depth.
std::vector<HWND> Children(HWND Parent)
{
    std::vector<HWND> Result;
    EnumChildWindows(
        Parent,
        [](HWND Window, LPARAM Param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(Param)->push_back(Window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Result));
    return Result;
}

// Goes by class and control ID because the caption changes with the system's language. Null means
// the box has no such button, or not yet.
HWND OkButton(HWND Box)
{
    for (HWND Child : Children(Box))
        if (ClassOf(Child) == L"Button" && GetDlgCtrlID(Child) == IDOK)
            return Child;
    return nullptr;
}

// A box's caption, texts and buttons, as tab-separated key=value fields.
std::string DescribeBox(HWND Box)
{
    // Escape turns tabs inside a text into \t, so a real tab in the answer can only separate
    // fields, as in caption=Error, tab, text=No file, tab, button=OK.
    std::string Result = "caption=" + Escape(TextOf(Box));
    for (HWND Child : Children(Box)) {
        const std::wstring Class = ClassOf(Child);
        // The low style bits name a kind of static only for the Static class; for a button they
        // mean something else, so the value is used below only together with the class.
        const bool IconStatic = (GetWindowLongW(Child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        RECT R{};
        GetWindowRect(Child, &R);
        if (Class == L"Static" && !IconStatic)
            Result += "\ttext=" + Escape(TextOf(Child));
        else if (Class == L"Button")
            Result += "\tbutton=" + Escape(TextOf(Child)) + "\tbuttonrect=" + Rect(R);
    }
    RECT Frame{}, Work{};
    GetWindowRect(Box, &Frame);
    // The work area of the primary monitor, in screen coordinates like the box's frame, so the two
    // can be compared directly.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
    Result += "\trect=" + Rect(Frame) + "\twork=" + Rect(Work);
    return Result;
}

// What only the program's own process can read (its system menu, its icons, which icon its
// box shows): a hook in DriverHook.dll runs there on a registered message and writes into
// shared memory.
std::string AskInside(WPARAM Query)
{
    wchar_t Path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, Path, MAX_PATH);
    std::wstring Dll = Path;
    // Keeps the last backslash: C:\t\Driver.exe becomes C:\t\, and the DLL is looked for beside
    // the driver whatever the current directory is.
    Dll.resize(Dll.find_last_of(L'\\') + 1);
    Dll += L"DriverHook.dll";
    // Loaded here to get the module handle and procedure address that the hook call needs. The
    // system maps the DLL into the program's process when the hook is first called there.
    HMODULE Module = LoadLibraryW(Dll.c_str());
    if (!Module)
        return "error no DriverHook.dll";
    const auto Proc =
        reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(Module, "CallWndProc")));
    // CallWndProc rebuilds this name from the process ID it gets as the message's lParam: driver
    // 4321 uses Local\brywen-driver-4321. Local names belong to a session, so driver and program
    // must share one.
    const std::wstring Name = L"Local\\brywen-driver-" + std::to_wstring(GetCurrentProcessId());
    constexpr DWORD Size = 4096;
    // Backed by the paging file and zeroed when created. The hook copies at most 4095 bytes, so
    // the last byte stays zero even under a longer answer.
    HANDLE Mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, Size, Name.c_str());
    auto* View = static_cast<char*>(MapViewOfFile(Mapping, FILE_MAP_ALL_ACCESS, 0, 0, Size));
    // Stands for each failure after the DLL is loaded: no shared memory, no hook, no answer in
    // time, or an empty one.
    std::string Answer = "error the hook did not answer";
    HHOOK Hook = Proc && View ? SetWindowsHookExW(WH_CALLWNDPROC, Proc, Module, AppThread) : nullptr;
    if (Hook) {
        // An empty string marks "no answer yet"; the test after Send relies on it.
        View[0] = '\0';
        // Sending, not posting, makes the order work: the hook has filled the memory by the time
        // Send succeeds. Both sides get the message number by registering the same string. Queries
        // 1 to 4 are whole requests; larger ones carry a number in the low word, so dpi 144
        // travels as 0x10000 + 144 = 0x10090 and font 5 as 0x20005.
        if (Send(Form, RegisterWindowMessageW(L"brywen-driver-query"), Query, GetCurrentProcessId()) &&
            View[0])
            Answer = std::string("ok ") + std::string(View, strnlen(View, Size));
        // The hook lives for one query, so the program's other messages pass through it only
        // during that time.
        UnhookWindowsHookEx(Hook);
    }
    if (View)
        UnmapViewOfFile(View);
    if (Mapping)
        CloseHandle(Mapping);
    return Answer;
}

// The icon sizes in the group icon resource MAINICON of a program file.
std::string ResourceIcons(const std::wstring& File)
{
    // Mapped as data, the file runs no code and needs none of its imports, so a program can be
    // inspected without starting it.
    HMODULE Module =
        LoadLibraryExW(File.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!Module)
        return "error cannot open " + Utf8(File);
    std::string Answer = "error no MAINICON";
    HRSRC Found = FindResourceW(Module, L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    HGLOBAL Loaded = Found ? LoadResource(Module, Found) : nullptr;
    const auto* Bytes = Loaded ? static_cast<const unsigned char*>(LockResource(Loaded)) : nullptr;
    if (Bytes && SizeofResource(Module, Found) >= 6) {
        // The directory's third word, low byte first: 03 00 means three entries. The loop also
        // checks that each entry lies wholly inside the resource: the third needs 6 + 14 * 3 = 48
        // bytes.
        const unsigned Count = Bytes[4] | Bytes[5] << 8;
        Answer = "ok";
        // Each directory entry is 14 bytes: width, height, colours, reserved, then words.
        for (unsigned I = 0; I < Count && 6 + 14 * (I + 1) <= SizeofResource(Module, Found); ++I) {
            // The width is a single byte, which cannot hold 256; the format stores 0 for it. The
            // third entry's width is at 6 + 14 * 2 = 34.
            const unsigned Width = Bytes[6 + 14 * I];
            Answer += ' ' + std::to_string(Width ? Width : 256);
        }
    }
    // Bytes points into the mapped file and dies here; Answer holds its own copy of what was read.
    FreeLibrary(Module);
    return Answer;
}

// The WinEvents the program raises, as "id:object:child" (id: the control's, 0 for the form,
// x for any other window). Out-of-context hooks are called through the hooking thread's
// message queue, and the main thread waits on standard input: a thread of their own pumps it.

struct TWatch
{
    // This and Process are copies taken by StartWatch before the thread starts, so a later find,
    // which resets the globals, does not change what a running watch compares with.
    HWND Form = nullptr;
    DWORD Process = 0;
    DWORD Thread = 0;
    // Not null from a successful StartWatch thread creation until StopWatch has joined that
    // thread, even if the thread ended early because the hook failed.
    HANDLE Handle = nullptr;
    // An auto-reset event, made once and reused: each wait in StartWatch uses up the one signal
    // its thread gives.
    HANDLE Ready = nullptr;
    // Written by the thread before it signals Ready and read by the main thread after the wait, so
    // it needs no lock.
    bool Hooked = false;
    // Guards Seen, which the watching thread appends to while the main thread may be reading it in
    // Events.
    SRWLOCK Lock = SRWLOCK_INIT;
    std::vector<std::string> Seen;
} Watch;

// Each event seen as "control:object:child:kind", the kind "name" or "live".
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD Event, HWND Window, LONG Object, LONG Child, DWORD, DWORD)
{
    // The hook is set on a range of event numbers, so events lying between the two wanted ones
    // arrive as well and are dropped here.
    const char* Kind = Event == EVENT_OBJECT_NAMECHANGE        ? "name"
                       : Event == EventObjectLiveRegionChanged ? "live"
                                                               : nullptr;
    if (!Kind)
        return;
    // Only direct children of the form get an index, counted from FirstControlId. A name change on
    // the client object of the control with index 3 is recorded as 3:-4:0:name, OBJID_CLIENT being
    // -4.
    const std::string Id = Window == Watch.Form ? "form"
                           : GetAncestor(Window, GA_PARENT) == Watch.Form
                               ? std::to_string(GetDlgCtrlID(Window) - FirstControlId)
                               : "x";
    AcquireSRWLockExclusive(&Watch.Lock);
    Watch.Seen.push_back(Id + ':' + std::to_string(Object) + ':' + std::to_string(Child) + ':' + Kind);
    ReleaseSRWLockExclusive(&Watch.Lock);
}

DWORD WINAPI WatchThread(void*)
{
    MSG Message;
    // The queue exists before the main thread can post WM_QUIT to it.
    PeekMessageW(&Message, nullptr, 0, 0, PM_NOREMOVE);
    // Limited to the program's process, with 0 for all its threads.
    HWINEVENTHOOK Hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EventObjectLiveRegionChanged, nullptr,
                                         OnEvent, Watch.Process, 0, WINEVENT_OUTOFCONTEXT);
    Watch.Hooked = Hook != nullptr;
    // Signalled on failure too, or StartWatch would wait forever.
    SetEvent(Watch.Ready);
    if (!Hook)
        return 1;
    // Events are delivered while this thread waits inside GetMessageW. The loop ends on WM_QUIT,
    // which gives 0, and on an error, which gives -1.
    while (GetMessageW(&Message, nullptr, 0, 0) > 0)
        DispatchMessageW(&Message);
    // A WinEvent hook must be removed by the thread that set it, hence here and not in StopWatch.
    UnhookWinEvent(Hook);
    return 0;
}

void StopWatch()
{
    if (!Watch.Handle)
        return;
    PostThreadMessageW(Watch.Thread, WM_QUIT, 0, 0);
    // After this wait OnEvent can no longer run, so StartWatch may clear Seen without the lock.
    WaitForSingleObject(Watch.Handle, INFINITE);
    CloseHandle(Watch.Handle);
    Watch.Handle = nullptr;
}

std::string StartWatch()
{
    // Joins an earlier watch first: the fields below are shared with its thread and are written
    // without a lock.
    StopWatch();
    Watch.Form = Form;
    Watch.Process = AppProcess;
    Watch.Seen.clear();
    if (!Watch.Ready)
        Watch.Ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    Watch.Handle = CreateThread(nullptr, 0, WatchThread, nullptr, 0, &Watch.Thread);
    if (!Watch.Handle)
        return "error no watching thread";
    // Returns only once the hook is in place, so changes caused by the next command are not
    // missed.
    WaitForSingleObject(Watch.Ready, INFINITE);
    return Watch.Hooked ? "ok" : "error SetWinEventHook failed";
}

// Reads without clearing, so a second call repeats the earlier events; watch starts the list
// afresh. Delivery is asynchronous, and an event still on its way is not in the answer.
std::string Events()
{
    std::string Answer = "ok";
    AcquireSRWLockShared(&Watch.Lock);
    for (const std::string& Event : Watch.Seen)
        Answer += ' ' + Event;
    ReleaseSRWLockShared(&Watch.Lock);
    return Answer;
}

// Starts Line with the show state Show in its start-up information, as a shortcut does.
std::string Launch(int Show, std::wstring Line)
{
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    // Without this flag wShowWindow is ignored.
    Start.dwFlags = STARTF_USESHOWWINDOW;
    Start.wShowWindow = static_cast<WORD>(Show);
    PROCESS_INFORMATION Process{};
    // With no application name given, the program is the first word of the line, so callers quote
    // the path. The call may write into the line, which is why Line is a copy of its own.
    if (!CreateProcessW(nullptr, Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Start, &Process))
        return "error CreateProcess failed";
    CloseHandle(Process.hThread);
    if (Launched)
        CloseHandle(Launched);
    Launched = Process.hProcess;
    return "ok " + std::to_string(Process.dwProcessId);
}

// Passing this name to find picks up the reference window like any other program's.
constexpr wchar_t ReferenceClass[] = L"BrywenReference";

// The reference: a plain sizeable window, shown the way the program shows its own.
int Reference()
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    // Closing the window destroys it, which posts the quit message that ends the loop in
    // Reference; exitcode then answers "ok 0".
    Class.lpfnWndProc = [](HWND Window, UINT Message, WPARAM W, LPARAM L) -> LRESULT {
        if (Message == WM_DESTROY)
            PostQuitMessage(0);
        return DefWindowProcW(Window, Message, W, L);
    };
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = ReferenceClass;
    RegisterClassExW(&Class);
    const HWND Window = CreateWindowExW(0, ReferenceClass, L"reference", WS_OVERLAPPEDWINDOW, 40, 40, 240,
                                        120, nullptr, nullptr, Class.hInstance, nullptr);
    // For a program's first window Windows may put the show state from the start-up information in
    // place of this one; that is what launchref lets the test observe.
    ShowWindow(Window, SW_SHOWNORMAL);
    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
    return 0;
}

// "form", or a control by its index in the form description.
HWND Control(const std::string& Id)
{
    // An index the form lacks gives null, which Run reports; a word that is no number makes stoi
    // throw, which main reports.
    return Id == "form" ? Form : GetDlgItem(Form, FirstControlId + std::stoi(Id));
}

// What a verb needs before it runs: nothing, the program found, or a control of it named by
// the first word of the argument (its index in the form description, or "form").
enum class TNeeds { Nothing, Program, Control };

// A verb's handler: the argument after the verb, or for a control's verb the words after the
// control, with the control's window as Target.
using THandler = std::string (*)(const std::string& Argument, HWND Target);

// One row of the table. Name is matched exactly and Needs decides what Run checks before the call;
// Arguments and Help are only printed.
struct TVerb
{
    const char* Name;
    TNeeds Needs;
    const char* Arguments;
    const char* Help;
    THandler Handler;
};

// Set by quit and tested before the next line is read, so the answer to quit is still written.
bool Quitting = false;

// Declared ahead because the table points to Help while Help walks the table.
std::string Help(const std::string&, HWND);

// Every verb the driver answers, listed once: the GUI test reads this table through "help"
// and refuses to start with a verb it uses that is not here.
const TVerb Verbs[] = {
    {"help", TNeeds::Nothing, "", "this table, a row a line: verb, needs, arguments, what it does", Help},
    {"quit", TNeeds::Nothing, "", "ends the driver",
     [](const std::string&, HWND) -> std::string {
         Quitting = true;
         return "ok";
     }},
    {"find", TNeeds::Nothing, "CLASS", "waits for the visible window of CLASS: the program's id and caption",
     [](const std::string& Argument, HWND) -> std::string {
         const std::wstring Class = Unescape(Argument);
         // Forgets the earlier window, so a find that fails does not leave later verbs acting on
         // it.
         Form = nullptr;
         const bool Found = WaitFor([&Class] {
             HWND Window = FindWindowW(Class.c_str(), nullptr);
             if (!Window || !IsWindowVisible(Window))
                 return false;
             Form = Window;
             return true;
         });
         if (!Found)
             return "error no visible window of the class " + Argument;
         // One call gives both: the thread as its result, the process through the pointer.
         AppThread = GetWindowThreadProcessId(Form, &AppProcess);
         return "ok " + std::to_string(AppProcess) + ' ' + Escape(TextOf(Form));
     }},
    {"findbox", TNeeds::Nothing, "CAPTION",
     "a program with no window of its own, by the caption of its box: the program's id",
     [](const std::string& Argument, HWND) -> std::string {
         const std::wstring Caption = Unescape(Argument);
         Form = nullptr;
         HWND Box = nullptr;
         if (!WaitFor(
                 [&] { return (Box = FindWindowW(L"#32770", Caption.c_str())) && IsWindowVisible(Box); }))
             return "error no box captioned " + Argument;
         // Form stays null; the process alone is enough for Run to let box, boxok and the like
         // through.
         AppThread = GetWindowThreadProcessId(Box, &AppProcess);
         return "ok " + std::to_string(AppProcess);
     }},
    {"away", TNeeds::Nothing, "", "another program's window takes the activation, as a click elsewhere would",
     [](const std::string&, HWND) -> std::string {
         // Created on the first away and reused afterwards. It belongs to the driver's main
         // thread, which normally waits on standard input and pumps no messages.
         static HWND Other = CreateWindowExW(0, L"STATIC", L"elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                             600, 400, 100, 50, nullptr, nullptr, nullptr, nullptr);
         SetForegroundWindow(Other);
         SetActiveWindow(Other);
         return WaitFor([] {
             MSG Message;
             // Activation is completed through messages to this thread, so each poll empties the
             // queue before it looks at the foreground window.
             while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE))
                 DispatchMessageW(&Message);
             return GetForegroundWindow() == Other;
         })
                    ? "ok"
                    : "error the other window is not in front";
     }},
    {"launch", TNeeds::Nothing, "SHOW PATH",
     "starts PATH as a shortcut would, with the show state SHOW (3: \"Run: Maximized\"): its id",
     [](const std::string& Argument, HWND) -> std::string {
         // Splits at the first space only, so the path may contain spaces: 3 C:\My Apps\a.exe
         // gives the state 3 and the quoted path.
         const size_t Space = Argument.find(' ');
         return Launch(std::stoi(Argument.substr(0, Space)),
                       L'"' + Unescape(Argument.substr(Space + 1)) + L'"');
     }},
    {"launchref", TNeeds::Nothing, "SHOW",
     "starts the driver's own reference window the same way, to tell whether this system applies SHOW",
     [](const std::string& Argument, HWND) -> std::string {
         std::wstring Path(MAX_PATH, L'\0');
         Path.resize(GetModuleFileNameW(nullptr, Path.data(), MAX_PATH));
         // The word after the quoted path becomes argv[1], which sends the new process into
         // Reference.
         return Launch(std::stoi(Argument), L'"' + Path + L"\" reference");
     }},
    {"exitcode", TNeeds::Nothing, "", "waits for the program launch started to end: its exit code",
     [](const std::string&, HWND) -> std::string {
         DWORD Code = STILL_ACTIVE;
         // The null test comes first, so no wait happens without a launched program; that case
         // gets the same error. The handle stays open, so the verb can be repeated.
         if (!Launched || WaitForSingleObject(Launched, Patience) != WAIT_OBJECT_0 ||
             !GetExitCodeProcess(Launched, &Code))
             return "error still running";
         return "ok " + std::to_string(Code);
     }},
    {"zoomed", TNeeds::Program, "", "1 if the form is maximized, else 0",
     [](const std::string&, HWND) -> std::string { return IsZoomed(Form) ? "ok 1" : "ok 0"; }},
    {"back", TNeeds::Program, "", "brings the form back in front",
     [](const std::string&, HWND) -> std::string {
         // The system may refuse the request, and a change it grants need not show at once, so the
         // result is confirmed by polling.
         return SetForegroundWindow(Form) && WaitFor([] { return GetForegroundWindow() == Form; })
                    ? "ok"
                    : "error the form is not in front";
     }},
    {"enabled", TNeeds::Program, "", "1 if the form takes input, else 0",
     [](const std::string&, HWND) -> std::string { return IsWindowEnabled(Form) ? "ok 1" : "ok 0"; }},
    {"alive", TNeeds::Program, "", "1 if the form's window still exists, else 0",
     [](const std::string&, HWND) -> std::string { return IsWindow(Form) ? "ok 1" : "ok 0"; }},
    {"gone", TNeeds::Program, "", "waits for the form's window to go",
     [](const std::string&, HWND) -> std::string {
         return WaitFor([] { return !IsWindow(Form); }) ? "ok" : "error the window is still there";
     }},
    {"close", TNeeds::Program, "", "posts WM_CLOSE to the form",
     [](const std::string&, HWND) -> std::string {
         // Posted, so the driver is free at once even if the program answers with a box that must
         // be dealt with first; gone waits for the end.
         return PostMessageW(Form, WM_CLOSE, 0, 0) ? "ok" : "error WM_CLOSE not posted";
     }},
    {"client", TNeeds::Program, "", "the form's client area: width, height, and its origin on the screen",
     [](const std::string&, HWND) -> std::string {
         RECT R{};
         POINT Origin{0, 0};
         // A client rectangle starts at 0,0, so right and bottom are its width and height. An 800
         // by 600 area at 108,131 gives ok 800 600 108 131.
         GetClientRect(Form, &R);
         ClientToScreen(Form, &Origin);
         return "ok " + std::to_string(R.right) + ' ' + std::to_string(R.bottom) + ' ' +
                std::to_string(Origin.x) + ' ' + std::to_string(Origin.y);
     }},
    {"style", TNeeds::Program, "", "the form's style and extended style, in hexadecimal",
     [](const std::string&, HWND) -> std::string {
         char Line[40];
         std::snprintf(Line, sizeof Line, "ok %08lx %08lx",
                       static_cast<unsigned long>(GetWindowLongW(Form, GWL_STYLE)),
                       static_cast<unsigned long>(GetWindowLongW(Form, GWL_EXSTYLE)));
         return Line;
     }},
    {"focus", TNeeds::Program, "",
     "where the program's focus is: a control's index, \"form\", \"none\" or \"other CLASS\"",
     [](const std::string&, HWND) -> std::string {
         // GetFocus would see only the driver's own thread; this call can read another thread's
         // focus.
         GUITHREADINFO Info{};
         Info.cbSize = sizeof Info;
         if (!GetGUIThreadInfo(AppThread, &Info))
             return "error GetGUIThreadInfo failed";
         if (!Info.hwndFocus)
             return "ok none";
         if (Info.hwndFocus == Form)
             return "ok form";
         // Controls sit directly on the form. Focus anywhere deeper, or in a box, is reported by
         // class below.
         if (GetParent(Info.hwndFocus) == Form)
             return "ok " + std::to_string(GetDlgCtrlID(Info.hwndFocus) - FirstControlId);
         return "ok other " + Escape(ClassOf(Info.hwndFocus));
     }},
    {"sysmenu", TNeeds::Program, "",
     "the items of the form's system menu, as the program's process sees them",
     [](const std::string&, HWND) { return AskInside(1); }},
    {"icons", TNeeds::Program, "", "the sizes of the window's own icons, then of its class's",
     [](const std::string&, HWND) { return AskInside(2); }},
    {"boxicon", TNeeds::Program, "", "which icon the program's box shows",
     [](const std::string&, HWND) { return AskInside(3); }},
    {"msaa", TNeeds::Program, "",
     "role and name of each control's client object, and of the hook's references",
     [](const std::string&, HWND) { return AskInside(4); }},
    {"dpi", TNeeds::Program, "N", "tells the program of a move to a monitor of N dpi: what it asked and got",
     [](const std::string& Argument, HWND) { return AskInside(0x10000 + std::stoul(Argument)); }},
    {"font", TNeeds::Program, "INDEX", "height and face of the control's font",
     [](const std::string& Argument, HWND) { return AskInside(0x20000 + std::stoul(Argument)); }},
    {"live", TNeeds::Program, "INDEX", "a reference static's LiveSetting, then the control's",
     [](const std::string& Argument, HWND) { return AskInside(0x30000 + std::stoul(Argument)); }},
    {"watch", TNeeds::Program, "", "starts recording the program's name and live region changes afresh",
     [](const std::string&, HWND) { return StartWatch(); }},
    {"events", TNeeds::Program, "", "the changes recorded since watch, as control:object:child:kind",
     [](const std::string&, HWND) { return Events(); }},
    {"resicons", TNeeds::Program, "PATH",
     "the icon sizes in the group icon MAINICON of the program file PATH",
     [](const std::string& Argument, HWND) { return ResourceIcons(Unescape(Argument)); }},
    {"boxes", TNeeds::Program, "", "how many boxes of the program are shown",
     [](const std::string&, HWND) -> std::string { return "ok " + std::to_string(CountBoxes()); }},
    {"box", TNeeds::Program, "", "waits for the program's box: caption, texts, buttons, places, as key=value",
     [](const std::string&, HWND) -> std::string {
         HWND Box = nullptr;
         if (!WaitFor([&Box] { return (Box = FindBox()) != nullptr; }))
             return "error no message box";
         // The box is shown before its texts settle; they are final once its OK button exists.
         WaitFor([Box] { return OkButton(Box) != nullptr; });
         // Reached even if the OK button never appeared: the wait above only delays, and the box
         // is then described as it is.
         return "ok " + DescribeBox(Box);
     }},
    {"boxok", TNeeds::Program, "", "clicks the box's OK button and waits for the box to go",
     [](const std::string&, HWND) -> std::string {
         // Looks once and does not wait for a box; box is the verb that waits.
         HWND Box = FindBox();
         HWND Ok = Box ? OkButton(Box) : nullptr;
         if (!Ok)
             return "error no OK button";
         // Posted because the click closes the box, and the driver should not be held inside a
         // message to a window that is going away.
         PostMessageW(Ok, BM_CLICK, 0, 0);
         // Watches this very box, so another one opening in its place does not matter; boxgone
         // waits until none is visible.
         return WaitFor([Box] { return !IsWindow(Box); }) ? "ok" : "error the box stayed";
     }},
    {"boxowner", TNeeds::Program, "", "whose the box is: \"form\", \"other\" or \"none\"",
     [](const std::string&, HWND) -> std::string {
         const HWND Box = FindBox();
         const HWND Owner = Box ? GetWindow(Box, GW_OWNER) : nullptr;
         return !Box ? "error no message box" : Owner == Form ? "ok form" : Owner ? "ok other" : "ok none";
     }},
    {"movebox", TNeeds::Program, "X Y", "the box's top-left corner there, out of the way of a click",
     [](const std::string& Argument, HWND) -> std::string {
         const HWND Box = FindBox();
         const size_t Space = Argument.find(' ');
         // Without a box the && stops before the numbers are parsed. The two zeros are a size that
         // SWP_NOSIZE makes the call ignore.
         return Box && SetWindowPos(Box, nullptr, std::stoi(Argument.substr(0, Space)),
                                    std::stoi(Argument.substr(Space + 1)), 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
                    ? "ok"
                    : "error the box did not move";
     }},
    {"boxgone", TNeeds::Program, "", "waits for the program's boxes to go",
     [](const std::string&, HWND) -> std::string {
         return WaitFor([] { return FindBox() == nullptr; }) ? "ok" : "error the box stayed";
     }},
    {"text", TNeeds::Control, "CONTROL", "the control's text",
     [](const std::string&, HWND Target) -> std::string { return "ok " + Escape(TextOf(Target)); }},
    {"settext", TNeeds::Control, "CONTROL [TEXT]", "puts TEXT (none: an empty text) into the control",
     [](const std::string& Argument, HWND Target) -> std::string {
         // A named variable, as the pointer passed below must stay valid until Send returns.
         const std::wstring Text = Unescape(Argument);
         DWORD_PTR Done = 0;
         // Both parts count: the message was answered in time, and the control reported that it
         // took the text.
         return Send(Target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()), &Done) && Done
                    ? "ok"
                    : "error WM_SETTEXT failed";
     }},
    {"rect", TNeeds::Control, "CONTROL", "the control's window on the screen: left, top, right, bottom",
     [](const std::string&, HWND Target) -> std::string {
         RECT R{};
         GetWindowRect(Target, &R);
         return "ok " + std::to_string(R.left) + ' ' + std::to_string(R.top) + ' ' + std::to_string(R.right) +
                ' ' + std::to_string(R.bottom);
     }},
    {"selection", TNeeds::Control, "CONTROL", "the field's selection: start and end",
     [](const std::string&, HWND Target) -> std::string {
         // The packed answer, not pointers: those would point into this process.
         DWORD_PTR Packed = 0;
         // Start is in the low word and end in the high one: a selection from 2 to 5 comes back as
         // 0x00050002. Each position therefore has 16 bits.
         if (!Send(Target, EM_GETSEL, 0, 0, &Packed))
             return "error EM_GETSEL failed";
         return "ok " + std::to_string(LOWORD(Packed)) + ' ' + std::to_string(HIWORD(Packed));
     }},
};

const char* NeedsName(TNeeds Needs)
{
    return Needs == TNeeds::Program ? "program" : Needs == TNeeds::Control ? "control" : "-";
}

// The rows are joined with real tabs and newlines and then escaped as a whole, so the table fits
// the one line an answer may have. The reader unescapes it once and splits it.
std::string Help(const std::string&, HWND)
{
    std::wstring Table;
    for (const TVerb& Verb : Verbs)
        Table += Utf16(std::string(Verb.Name) + '\t' + NeedsName(Verb.Needs) + '\t' + Verb.Arguments + '\t' +
                       Verb.Help + '\n');
    return "ok " + Escape(Table);
}

// Checks run from the least demanding need to the most: known verb, then found program, then
// existing control. A handler is therefore called only when its stated need is met.
std::string Run(const std::string& Name, const std::string& Argument)
{
    const TVerb* Verb = nullptr;
    for (const TVerb& Each : Verbs)
        if (Name == Each.Name)
            Verb = &Each;
    if (!Verb)
        return "error unknown verb " + Escape(Utf16(Name)) + " (help lists them)";
    if (Verb->Needs == TNeeds::Nothing)
        return Verb->Handler(Argument, nullptr);
    // Either will do: find sets both, findbox only the process.
    if (!Form && !AppProcess)
        return "error no program: find first";
    if (Verb->Needs == TNeeds::Program)
        return Verb->Handler(Argument, nullptr);
    const size_t Space = Argument.find(' ');
    // An empty argument is caught before Control, where stoi would throw on it. Without a space,
    // substr takes the whole argument as the control.
    HWND Target = Argument.empty() ? nullptr : Control(Argument.substr(0, Space));
    if (!Target)
        return "error no control " + Argument.substr(0, Space);
    // For settext 4 hello world the handler gets "hello world" and the window of control 4;
    // settext 4 gives it an empty text, which clears the control.
    return Verb->Handler(Space == std::string::npos ? std::string() : Argument.substr(Space + 1), Target);
}

} // namespace

// Runs in one of three ways: as the reference window, as a printer of the usage text, or as the
// command loop, which ends with quit or the end of input.
int main(int argc, char* argv[])
{
    if (argc > 1 && std::string_view(argv[1]) == "reference")
        return Reference();
    if (argc > 1 && std::string_view(argv[1]) == "--help") {
        std::printf(
            "usage: Driver.exe\n"
            "Reads a command a line on standard input, VERB ARGUMENTS, and answers a line, \"ok ...\"\n"
            "or \"error ...\"; texts escaped as \\\\, \\t, \\n, \\r and \\xHH. A verb that needs the\n"
            "program (or a control of it) runs after find or findbox; CONTROL is an index in the form\n"
            "description, or form.\n\n");
        for (const TVerb& Verb : Verbs)
            std::printf("  %-9s %-7s %-16s %s\n", Verb.Name, NeedsName(Verb.Needs), Verb.Arguments,
                        Verb.Help);
        return 0;
    }
    // Text mode would write \r\n for each newline and take Ctrl+Z in the input for its end.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    std::string Line;
    while (!Quitting && std::getline(std::cin, Line)) {
        // Binary mode leaves the \r of a Windows line ending in place; unremoved, it would become
        // part of the verb or its last argument.
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        const size_t Space = Line.find(' ');
        std::string Answer;
        // A malformed number, as in rect abc, throws from stoi. Caught here, it costs one error
        // answer and the loop goes on, keeping one answer for each line read.
        try {
            Answer = Run(Line.substr(0, Space),
                         Space == std::string::npos ? std::string() : Line.substr(Space + 1));
        } catch (const std::exception& Error) {
            Answer = std::string("error ") + Error.what();
        }
        Answer += '\n';
        std::fwrite(Answer.data(), 1, Answer.size(), stdout);
        // Output to a pipe is buffered; without the flush the test would wait for an answer while
        // the driver waits for its next command.
        std::fflush(stdout);
    }
    return 0;
}
