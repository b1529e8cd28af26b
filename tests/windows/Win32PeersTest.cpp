// SPDX-License-Identifier: MIT
// The Windows peers of the real form, in a test program under Wine: what they tell screen
// readers, recorded by an annotation service of the test's own that the program obtains
// through COM as it obtains the system's (Wine's answers E_NOTIMPL to the live setting, so
// the program's own calls are what is checked); what the native events become in the core,
// by the shared input table and by real input marked as a touch's or a pen's; and what the
// user then sees of the button, the fields and Post.
#include "InputTable.h"
#include "Unit1.h"
#include "Win32AccessibilityIds.h"
#include "Win32Buttons.h"
#include "Win32ControlIds.h"
#include "Win32Forms.h"
#include "Win32StdCtrls.h"
#include "Win32WidgetSet.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TAnnotation
{
    HWND Window;
    DWORD Object;
    DWORD Child;
    GUID Property;
    VARTYPE Type; // VT_BSTR for a text
    LONG Value;
    std::wstring Text;
};

struct TClearing
{
    HWND Window;
    bool WindowThere; // cleared while the window still is one
    std::vector<GUID> Properties;
};

// Records what the program annotates and clears; refuses the rest.
class TRecordingAccProps final : public IAccPropServices
{
public:
    std::vector<TAnnotation> Set;
    std::vector<TClearing> Cleared;

    HRESULT WINAPI QueryInterface(REFIID Id, void** Object) override
    {
        if (IsEqualGUID(Id, IID_IUnknown) || IsEqualGUID(Id, AccPropServicesInterface)) {
            *Object = this;
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 2; } // lives on the test's stack
    ULONG WINAPI Release() override { return 1; }

    HRESULT WINAPI SetHwndProp(HWND Window, DWORD Object, DWORD Child, MSAAPROPID Property,
                               VARIANT Value) override
    {
        Set.push_back(
            {Window, Object, Child, Property, V_VT(&Value), V_VT(&Value) == VT_I4 ? V_I4(&Value) : 0, {}});
        return S_OK;
    }
    HRESULT WINAPI SetHwndPropStr(HWND Window, DWORD Object, DWORD Child, MSAAPROPID Property,
                                  LPCWSTR Text) override
    {
        Set.push_back({Window, Object, Child, Property, VT_BSTR, 0, Text});
        return S_OK;
    }
    HRESULT WINAPI ClearHwndProps(HWND Window, DWORD, DWORD, const MSAAPROPID* Properties, int Count) override
    {
        Cleared.push_back({Window, IsWindow(Window) != FALSE, {Properties, Properties + Count}});
        return S_OK;
    }

    HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                 AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                     AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                      AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override
    {
        return E_NOTIMPL;
    }
};

// Makes the recorder for whoever asks COM for the annotation service in this process.
class TRecorderFactory final : public IClassFactory
{
public:
    explicit TRecorderFactory(TRecordingAccProps& Props) : FProps(Props) {}

    HRESULT WINAPI QueryInterface(REFIID Id, void** Object) override
    {
        if (IsEqualGUID(Id, IID_IUnknown) || IsEqualGUID(Id, IID_IClassFactory)) {
            *Object = this;
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI CreateInstance(IUnknown* Outer, REFIID Id, void** Object) override
    {
        if (Outer) {
            *Object = nullptr;
            return CLASS_E_NOAGGREGATION;
        }
        return FProps.QueryInterface(Id, Object);
    }
    HRESULT WINAPI LockServer(BOOL) override { return S_OK; }

private:
    TRecordingAccProps& FProps;
};

class Win32PeersTest : public testing::Test
{
protected:
    TRecordingAccProps Props;
    TRecorderFactory Factory{Props};
    DWORD Cookie = 0;
    std::unique_ptr<TWin32WidgetSet> WidgetSet;

    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // The service under its own class: the widget set's default constructor finds it
        // there, as the program finds the system's.
        ASSERT_EQ(CoRegisterClassObject(AccPropServicesClass, &Factory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &Cookie),
                  S_OK);
        WidgetSet = std::make_unique<TWin32WidgetSet>();
        Application->SetWidgetSet(WidgetSet.get());
        Application->CreateForm(Form1);
    }
    void TearDown() override
    {
        Application->DestroyComponents();
        Application->SetWidgetSet(nullptr);
        WidgetSet.reset();
        CoRevokeClassObject(Cookie);
        CoUninitialize();
    }

    static TWin32Form& Frame() { return dynamic_cast<TWin32Form&>(*Form1->Window()); }

    // Shown and active, as the loop would show it; what is pending is dispatched.
    static void Show()
    {
        ShowWindow(TWin32WidgetSet::Handle(*Form1), SW_SHOWNORMAL);
        SetForegroundWindow(TWin32WidgetSet::Handle(*Form1));
        Pump();
    }
    static void Pump()
    {
        for (MSG Message; PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE);) {
            if (!Frame().DialogMessage(Message)) {
                TranslateMessage(&Message);
                DispatchMessageW(&Message);
            }
        }
    }
    // Tab on the field with the focus, through the loop's own step; Shift+Tab with Shift held
    // in the thread's key state, where IsDialogMessage reads it, and let go after.
    static void Tab(bool Shift = false)
    {
        BYTE Keys[256] = {};
        ASSERT_TRUE(GetKeyboardState(Keys));
        const BYTE Was = Keys[VK_SHIFT];
        if (Shift) {
            Keys[VK_SHIFT] |= 0x80;
            ASSERT_TRUE(SetKeyboardState(Keys));
        }
        MSG Message{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        EXPECT_TRUE(Frame().DialogMessage(Message));
        if (Shift) {
            Keys[VK_SHIFT] = Was;
            SetKeyboardState(Keys);
        }
    }
    static std::pair<DWORD, DWORD> Selection(HWND Field)
    {
        DWORD Start = 0, End = 0;
        SendMessageW(Field, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
        return {Start, End};
    }

    // The control's window, found as the test driver finds it: by its ID.
    static HWND Window(const TControl* Control)
    {
        const auto& Controls = Form1->Controls();
        const auto Index =
            std::find_if(Controls.begin(), Controls.end(),
                         [&](const std::unique_ptr<TControl>& C) { return C.get() == Control; }) -
            Controls.begin();
        return GetDlgItem(TWin32WidgetSet::Handle(*Form1), FirstControlId + static_cast<int>(Index));
    }

    std::vector<TAnnotation> SetOf(const GUID& Property) const
    {
        std::vector<TAnnotation> Found;
        std::copy_if(Props.Set.begin(), Props.Set.end(), std::back_inserter(Found),
                     [&](const TAnnotation& A) { return IsEqualGUID(A.Property, Property); });
        return Found;
    }

    // Whether Property was cleared off Window while the window was still there.
    bool ClearedOff(HWND Window, const GUID& Property) const
    {
        return std::any_of(Props.Cleared.begin(), Props.Cleared.end(), [&](const TClearing& C) {
            return C.Window == Window && C.WindowThere &&
                   std::any_of(C.Properties.begin(), C.Properties.end(),
                               [&](const GUID& P) { return IsEqualGUID(P, Property); });
        });
    }
};

TEST_F(Win32PeersTest, MakesTheResultLineAPoliteLiveRegionAndClearsItWhenTheWindowGoes)
{
    const HWND Label = Window(Form1->Label1);
    ASSERT_NE(Label, nullptr);
    const std::vector<TAnnotation> Live = SetOf(LiveSettingProperty);
    ASSERT_EQ(Live.size(), 1u); // on the label alone
    EXPECT_EQ(Live[0].Window, Label);
    EXPECT_EQ(Live[0].Object, static_cast<DWORD>(OBJID_CLIENT));
    EXPECT_EQ(Live[0].Child, static_cast<DWORD>(CHILDID_SELF));
    EXPECT_EQ(Live[0].Type, VT_I4);
    EXPECT_EQ(Live[0].Value, LiveSettingPolite);

    Application->DestroyComponents();
    EXPECT_TRUE(ClearedOff(Label, LiveSettingProperty));
    EXPECT_FALSE(IsWindow(Label));
}

TEST_F(Win32PeersTest, DescribesTheButtonAndNamesTheFieldsAndClearsThemWhenTheWindowGoes)
{
    const HWND Button = Window(Form1->SpeedButton1);
    const std::vector<TAnnotation> Described = SetOf(AccDescriptionProperty);
    ASSERT_EQ(Described.size(), 1u);
    ASSERT_FALSE(Form1->SpeedButton1->AccessibleDescription.empty());
    EXPECT_EQ(Described[0].Window, Button);
    EXPECT_EQ(Described[0].Text, std::wstring(Form1->SpeedButton1->AccessibleDescription.begin(),
                                              Form1->SpeedButton1->AccessibleDescription.end()));
    std::vector<HWND> Named;
    for (const TAnnotation& Name : SetOf(AccNameProperty))
        Named.push_back(Name.Window);
    EXPECT_EQ(Named, (std::vector<HWND>{Window(Form1->Edit1), Window(Form1->Edit2), Window(Form1->Edit3)}));

    const std::vector<HWND> Fields{Window(Form1->Edit1), Window(Form1->Edit2), Window(Form1->Edit3)};
    Application->DestroyComponents();
    EXPECT_TRUE(ClearedOff(Button, AccDescriptionProperty));
    for (const HWND Field : Fields)
        EXPECT_TRUE(ClearedOff(Field, AccNameProperty));
}

// The button's messages, and how many clicks each row makes, pressed face while held.
TEST_F(Win32PeersTest, HandsTheButtonsMessagesToTheCoreWhichDecidesTheClick)
{
    const HWND Button = Window(Form1->SpeedButton1);
    RECT Face{};
    GetClientRect(Button, &Face);
    const LPARAM Inside = MAKELPARAM(Face.right / 2, Face.bottom / 2);
    const LPARAM Outside = MAKELPARAM(Face.right + 20, Face.bottom / 2);
    int Clicks = 0;
    bool Captured = false; // the pointer held by the button at the click
    Form1->SpeedButton1->OnClick = [&](TObject*) {
        ++Clicks;
        Captured = GetCapture() == Button;
    };
    const auto Pushed = [&] { return (SendMessageW(Button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; };

    const struct
    {
        const char* Name;
        std::vector<std::pair<UINT, LPARAM>> Messages;
        int Clicks;
    } Rows[] = {
        // Told to the core as such, not as a pointer press the BUTTON class would make of it.
        {"a screen reader's press", {{BM_CLICK, 0}}, 1},
        {"left press released over it", {{WM_LBUTTONDOWN, Inside}, {WM_LBUTTONUP, Inside}}, 1},
        {"a quick second press", {{WM_LBUTTONDBLCLK, Inside}, {WM_LBUTTONUP, Inside}}, 1},
        {"released away", {{WM_LBUTTONDOWN, Inside}, {WM_MOUSEMOVE, Outside}, {WM_LBUTTONUP, Outside}}, 0},
        {"away and back",
         {{WM_LBUTTONDOWN, Inside}, {WM_MOUSEMOVE, Outside}, {WM_MOUSEMOVE, Inside}, {WM_LBUTTONUP, Inside}},
         1},
        {"right button", {{WM_RBUTTONDOWN, Inside}, {WM_RBUTTONUP, Inside}}, 0},
        {"middle button", {{WM_MBUTTONDOWN, Inside}, {WM_MBUTTONUP, Inside}}, 0},
        {"the capture taken", {{WM_LBUTTONDOWN, Inside}, {WM_CAPTURECHANGED, 0}, {WM_LBUTTONUP, Inside}}, 0},
        {"Space and Enter", {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}, {WM_KEYDOWN, VK_RETURN}}, 0},
    };
    for (const auto& Row : Rows) {
        Clicks = 0;
        Captured = false;
        for (const auto& [Message, L] : Row.Messages) {
            SendMessageW(Button, Message, Message == WM_KEYDOWN || Message == WM_KEYUP ? L : 0,
                         Message == WM_KEYDOWN || Message == WM_KEYUP ? 0 : L);
            if (Message == WM_LBUTTONDOWN || Message == WM_LBUTTONDBLCLK) {
                EXPECT_TRUE(Pushed()) << Row.Name;
                EXPECT_EQ(GetCapture(), Button) << Row.Name;
            } else if (Message == WM_MOUSEMOVE) {
                EXPECT_EQ(Pushed(), L == Inside) << Row.Name;
            }
        }
        EXPECT_EQ(Clicks, Row.Clicks) << Row.Name;
        if (Row.Messages.front().first == BM_CLICK) {
            EXPECT_FALSE(Captured) << Row.Name;
        }
        EXPECT_FALSE(Pushed()) << Row.Name;
        EXPECT_FALSE(Form1->SpeedButton1->Pressed()) << Row.Name;
        EXPECT_NE(GetCapture(), Button) << Row.Name;
    }
}

// What a user sees of the entries: the first field selected when the window shows, a click
// placing the caret, a focus Windows cannot attribute (a screen reader's, a program's
// SetFocus) keeping the field as it was, and Tab and Shift+Tab selecting the field they
// move to whole.
TEST_F(Win32PeersTest, SelectsOnTabAndKeepsTheFieldOnAFocusOfUnknownCause)
{
    const HWND Edit1 = Window(Form1->Edit1), Edit2 = Window(Form1->Edit2), Edit3 = Window(Form1->Edit3);
    const auto Whole = [](HWND Field) {
        return std::pair<DWORD, DWORD>(0, static_cast<DWORD>(GetWindowTextLengthW(Field)));
    };
    Show();
    ASSERT_EQ(GetFocus(), Edit1);
    EXPECT_EQ(Selection(Edit1), Whole(Edit1));

    RECT Client{};
    GetClientRect(Edit2, &Client);
    const LPARAM End = MAKELPARAM(Client.right - 2, Client.bottom / 2);
    SendMessageW(Edit2, WM_LBUTTONDOWN, MK_LBUTTON, End);
    SendMessageW(Edit2, WM_LBUTTONUP, 0, End);
    ASSERT_EQ(GetFocus(), Edit2);
    const DWORD Caret = Whole(Edit2).second;
    EXPECT_EQ(Selection(Edit2), std::pair(Caret, Caret));

    SetFocus(Edit1);
    SetFocus(Edit2);
    EXPECT_EQ(GetFocus(), Edit2);
    EXPECT_EQ(Selection(Edit2), std::pair(Caret, Caret));

    Tab();
    EXPECT_EQ(GetFocus(), Edit3);
    EXPECT_EQ(Selection(Edit3), Whole(Edit3));
    Tab(); // past the last field, back to the first
    EXPECT_EQ(GetFocus(), Edit1);
    EXPECT_EQ(Selection(Edit1), Whole(Edit1));

    SendMessageW(Edit3, EM_SETSEL, 1, 1); // what it kept of the last visit is not what is seen
    Tab(true);                            // back from the first field, round to the last
    EXPECT_EQ(GetFocus(), Edit3);
    EXPECT_EQ(Selection(Edit3), Whole(Edit3));
}

// The native events of the shared table, sent to a button and a field of the table's own
// in the real form's window, and the core's calls each makes.
TEST_F(Win32PeersTest, TurnsEachNativeEventOfTheTableIntoItsCoreCall)
{
    TRecordingButton Button(*Form1->SpeedButton1);
    TWin32SpeedButton ButtonPeer(Frame(), Button);
    TRecordingEdit Edit;
    Edit.Left = 8;
    Edit.Top = 76;
    Edit.Width = 40;
    Edit.Height = 21;
    TWin32Edit EditPeer(Frame(), Edit);
    // The next stop after the last field.
    SetWindowLongPtrW(EditPeer.Handle(), GWL_STYLE,
                      GetWindowLongPtrW(EditPeer.Handle(), GWL_STYLE) | WS_TABSTOP);
    SetWindowPos(EditPeer.Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Show();

    const HWND Face = ButtonPeer.Handle(), Field = EditPeer.Handle();
    RECT Client{};
    GetClientRect(Face, &Client);
    const LPARAM In = MAKELPARAM(Client.right / 2, Client.bottom / 2);
    const LPARAM Out = MAKELPARAM(Client.right + 20, Client.bottom / 2);
    const auto Send = [&](const std::string& Event) {
        std::istringstream Words(Event);
        std::string Verb, What, Where;
        Words >> Verb >> What >> Where;
        const UINT Index = What == "right" ? 1 : What == "middle" ? 2 : 0;
        if (Verb == "press") {
            const UINT Down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
            SendMessageW(Face, Down[Index], 0, Where == "in" ? In : Out);
        } else if (Verb == "doubleclick") {
            const UINT Double[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
            SendMessageW(Face, Double[Index], 0, Where == "in" ? In : Out);
        } else if (Verb == "release") {
            const UINT Up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
            SendMessageW(Face, Up[Index], 0, Where == "in" ? In : Out);
        } else if (Verb == "move") {
            SendMessageW(Face, WM_MOUSEMOVE, MK_LBUTTON, What == "in" ? In : Out);
        } else if (Verb == "capture-lost") {
            ASSERT_EQ(GetCapture(), Face);
            ReleaseCapture();
        } else if (Verb == "assistive") {
            SendMessageW(Face, BM_CLICK, 0, 0);
        } else if (Verb == "key") {
            SendMessageW(Face, WM_KEYDOWN, What == "space" ? VK_SPACE : VK_RETURN, 0);
        } else if (Verb == "focus" && What == "tab") {
            SetFocus(Window(Form1->Edit3));
            Tab();
        } else if (Verb == "focus" && What == "backtab") {
            Tab(true); // from the first field, round to the table's, the last stop
        } else if (Verb == "focus" && What == "click") {
            SendMessageW(Field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            SendMessageW(Field, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        } else if (Verb == "focus" && What == "program") {
            SetFocus(Field);
        } else {
            ADD_FAILURE() << "no such event here: " << Event;
        }
    };
    const std::vector<TInputRow> Rows = InputRows("win32");
    ASSERT_FALSE(Rows.empty());
    for (const TInputRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        SetFocus(Window(Form1->Edit1));
        EXPECT_EQ(PlayRow(Row, Button, Edit, Send), Row.Core);
        if (Button.Pressed())
            ReleaseCapture();
        EXPECT_FALSE(Button.Pressed());
    }
    SetFocus(Window(Form1->Edit1));
}

// The window's pixels back to the form's units at each density past 96, rounded as the core
// rounds (down, toward the form's top left): the first and last pixel of the button's face
// and one past each, across and down. The button is 121 x 17 at 8, 34.
TEST_F(Win32PeersTest, TellsTheCoreEachEdgePixelInTheFormsUnitsAtEachDensity)
{
    struct TPlacedButton : TRecordingButton
    {
        using TRecordingButton::TRecordingButton;
        std::vector<std::pair<int, int>> Points;
        void PointerDown(const TPointerEvent& E) override { Points.emplace_back(E.X, E.Y); }
    } Button(*Form1->SpeedButton1);
    TWin32SpeedButton ButtonPeer(Frame(), Button);
    const HWND Form = TWin32WidgetSet::Handle(*Form1), Face = ButtonPeer.Handle();
    const auto AtDpi = [&](UINT Dpi) {
        RECT Outer{};
        GetWindowRect(Form, &Outer);
        SendMessageW(Form, WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Outer));
    };
    const struct
    {
        UINT Dpi;
        SIZE Size;                                     // the face, in pixels
        std::vector<std::pair<int, int>> Across, Down; // a pixel and the unit it is
    } Rows[] = {
        {120, {151, 21}, {{-1, 7}, {0, 8}, {150, 128}, {151, 128}}, {{-1, 33}, {0, 34}, {20, 50}, {21, 50}}},
        {144, {182, 26}, {{-1, 7}, {0, 8}, {181, 128}, {182, 129}}, {{-1, 33}, {0, 34}, {25, 50}, {26, 51}}},
        {192, {242, 34}, {{-1, 7}, {0, 8}, {241, 128}, {242, 129}}, {{-1, 33}, {0, 34}, {33, 50}, {34, 51}}},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Dpi);
        AtDpi(Row.Dpi);
        ASSERT_EQ(Frame().Dpi(), Row.Dpi);
        RECT Client{};
        GetClientRect(Face, &Client);
        ASSERT_EQ(Client.right, Row.Size.cx);
        ASSERT_EQ(Client.bottom, Row.Size.cy);
        for (const bool Across : {true, false})
            for (const auto& [Pixel, Unit] : Across ? Row.Across : Row.Down) {
                SCOPED_TRACE((Across ? "across, pixel " : "down, pixel ") + std::to_string(Pixel));
                Button.Points.clear();
                SendMessageW(Face, WM_LBUTTONDOWN, MK_LBUTTON,
                             Across ? MAKELPARAM(Pixel, Client.bottom / 2)
                                    : MAKELPARAM(Client.right / 2, Pixel));
                ASSERT_EQ(Button.Points.size(), 1U);
                EXPECT_EQ(Across ? Button.Points[0].first : Button.Points[0].second, Unit);
            }
    }
    AtDpi(USER_DEFAULT_SCREEN_DPI);
}

// A focus given to the button, by a program's SetFocus or a screen reader's, is handed back
// at once to the field that had it: the button never holds the keyboard.
TEST_F(Win32PeersTest, HandsBackAFocusTheButtonIsGiven)
{
    Show();
    const HWND Edit2 = Window(Form1->Edit2), Button = Window(Form1->SpeedButton1);
    SetFocus(Edit2);
    ASSERT_EQ(GetFocus(), Edit2);
    SetFocus(Button);
    Pump();
    EXPECT_EQ(GetFocus(), Edit2);
}

// Nor one the core itself sends it, which has then nowhere else to put it: the frame takes it.
TEST_F(Win32PeersTest, LeavesToTheFrameAFocusTheCoreSendsTheButton)
{
    Show();
    const HWND Button = Window(Form1->SpeedButton1);
    Form1->FocusControl(*Form1->SpeedButton1);
    Pump();
    EXPECT_NE(GetFocus(), Button);
    EXPECT_EQ(GetFocus(), TWin32WidgetSet::Handle(*Form1));
}

// Real input, marked as Windows marks the mouse messages it makes of a touch or a pen: the
// button reads the mark back through GetMessageExtraInfo as the loop dispatches them, and a
// touch or a pen clicks as the mouse does.
TEST_F(Win32PeersTest, ClicksOnTheMouseMessagesOfATouchOrAPen)
{
    TRecordingButton Button(*Form1->SpeedButton1);
    int Clicks = 0;
    Button.OnClick = [&](TObject*) { ++Clicks; };
    TWin32SpeedButton ButtonPeer(Frame(), Button);
    ShowWindow(Window(Form1->SpeedButton1), SW_HIDE); // the input is the recording button's alone
    Show();
    RECT Face{};
    GetWindowRect(ButtonPeer.Handle(), &Face);
    // A point of the screen in SendInput's absolute units, the screen as 0 to 65535.
    const auto Absolute = [](LONG Pixel, int Metric) {
        const LONG Size = GetSystemMetrics(Metric);
        return (Pixel * 65535 + (Size - 1) / 2) / (Size - 1);
    };
    const struct
    {
        const char* Name;
        ULONG_PTR Mark;
        std::vector<std::string> Calls;
    } Rows[] = {
        {"touch", 0xFF515780, {"down left in", "up left in"}},
        {"pen", 0xFF515700, {"down left in", "up left in"}},
        {"mouse", 0, {"down left in", "up left in"}},
    };
    LONG Across = Face.left;
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        Button.Calls.clear();
        Clicks = 0;
        // Each row a quarter of the face further on: no press a double-click's second.
        Across += (Face.right - Face.left) / 4;
        INPUT Inputs[3] = {};
        const DWORD Flags[] = {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
        for (int I = 0; I < 3; ++I) {
            Inputs[I].type = INPUT_MOUSE;
            Inputs[I].mi.dx = Absolute(Across, SM_CXSCREEN);
            Inputs[I].mi.dy = Absolute((Face.top + Face.bottom) / 2, SM_CYSCREEN);
            Inputs[I].mi.dwFlags = Flags[I] | MOUSEEVENTF_ABSOLUTE;
            Inputs[I].mi.dwExtraInfo = Row.Mark;
        }
        ASSERT_EQ(SendInput(3, Inputs, sizeof(INPUT)), 3u);
        for (int Turn = 0; Turn < 500 && Button.Calls.size() < Row.Calls.size(); ++Turn) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump();
        }
        EXPECT_EQ(Button.Calls, Row.Calls);
        EXPECT_EQ(Clicks, 1);
    }
}

// A press held while the window goes is forgotten: its release, on the window made again,
// clicks nothing, and the face is raised.
TEST_F(Win32PeersTest, ForgetsAPressHeldWhenTheWindowGoes)
{
    int Clicks = 0;
    Form1->SpeedButton1->OnClick = [&](TObject*) { ++Clicks; };
    HWND Button = Window(Form1->SpeedButton1);
    RECT Face{};
    GetClientRect(Button, &Face);
    const LPARAM Inside = MAKELPARAM(Face.right / 2, Face.bottom / 2);
    SendMessageW(Button, WM_LBUTTONDOWN, MK_LBUTTON, Inside);
    ASSERT_TRUE(Form1->SpeedButton1->Pressed());

    Form1->DestroyWindow();
    EXPECT_FALSE(Form1->SpeedButton1->Pressed());
    EXPECT_FALSE(Form1->SpeedButton1->Down());
    Form1->CreateWindow(*WidgetSet);
    Button = Window(Form1->SpeedButton1);
    SendMessageW(Button, WM_LBUTTONUP, 0, Inside);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(SendMessageW(Button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

// What is posted runs from the loop, never from inside Post: also when the queue refuses
// its message (here, its window gone), since what is posted may raise a box.
TEST_F(Win32PeersTest, RunsWhatIsPostedFromTheLoopEvenWhenItsMessageIsRefused)
{
    const HWND PostWindow = FindWindowExW(HWND_MESSAGE, nullptr, L"TWin32WidgetSet", nullptr);
    ASSERT_NE(PostWindow, nullptr);
    for (const bool Refused : {false, true}) {
        SCOPED_TRACE(Refused ? "refused" : "posted");
        if (Refused)
            DestroyWindow(PostWindow);
        bool Ran = false;
        WidgetSet->Post([&] { Ran = true; });
        EXPECT_FALSE(Ran);
        for (int Turn = 0; Turn < 500 && !Ran; ++Turn) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            for (MSG Message; PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE);)
                DispatchMessageW(&Message);
        }
        EXPECT_TRUE(Ran);
    }
}

} // namespace
