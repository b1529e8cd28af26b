// SPDX-License-Identifier: MIT
// The Windows peers of the real form, in a test program under Wine: what they tell screen
// readers, recorded by an annotation service of the test's own (Wine's answers E_NOTIMPL to
// the live setting, so the program's own calls are what is checked), and how the speed button
// turns the button's messages into clicks.
#include "Unit1.h"
#include "Win32AccessibilityIds.h"
#include "Win32ControlIds.h"
#include "Win32WidgetSet.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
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

class Win32PeersTest : public testing::Test
{
protected:
    TRecordingAccProps Props;
    TWin32WidgetSet WidgetSet{&Props};

    void SetUp() override
    {
        Application->SetWidgetSet(&WidgetSet);
        Application->CreateForm(Form1);
    }
    void TearDown() override
    {
        Application->DestroyComponents();
        Application->SetWidgetSet(nullptr);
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

TEST_F(Win32PeersTest, LeavesTheFieldsSelectionToTheCoreOnTab)
{
    for (const TEdit* Field : {Form1->Edit1, Form1->Edit2, Form1->Edit3})
        EXPECT_EQ(SendMessageW(Window(Field), WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL, 0);
}

} // namespace
