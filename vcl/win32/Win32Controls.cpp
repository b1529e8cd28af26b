// SPDX-License-Identifier: MIT
#include "Win32Controls.h"
#include "Win32AccessibilityIds.h"
#include "Win32ControlIds.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>

namespace {

// Together with Proc this identifies the subclass, so setting and removing it must use the same
// number.
constexpr UINT_PTR SubclassId = 1;

// A linear search by address. A control the form doesn't hold yields the list's size, one past the
// last valid index.
int IndexOf(const TForm& Form, const TControl& Control)
{
    const auto& Controls = Form.Controls();
    const auto Found = std::find_if(Controls.begin(), Controls.end(),
                                    [&](const std::unique_ptr<TControl>& C) { return C.get() == &Control; });
    return static_cast<int>(Found - Controls.begin());
}

} // namespace

TWin32ChildWindow::TWin32ChildWindow(TWin32Form& Form, const TControl& Control, const wchar_t* Class,
                                     DWORD Style, DWORD ExStyle)
    : FFormWindow(Form)
{
    const int Id = FirstControlId + IndexOf(Form.Form(), Control);
    // For a child window the menu argument carries the ID: the control at index 2 gets 102. The
    // size stays zero until Layout places it.
    FHandle = CreateWindowExW(ExStyle, Class, ToWide(Control.Text()).c_str(), Style | WS_CHILD | WS_VISIBLE,
                              0, 0, 0, 0, Form.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)),
                              GetModuleHandleW(nullptr), nullptr);
    if (!FHandle)
        throw Exception(u"Cannot create the window of %s", {Control.Name});
    // Proc gets this object's address back with each message, so the object must not move, and
    // Detach must run before it dies.
    SetWindowSubclass(FHandle, Proc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
    if (!Control.AccessibleName.empty())
        Annotate(AccNameProperty, Control.AccessibleName);
    if (!Control.AccessibleDescription.empty())
        Annotate(AccDescriptionProperty, Control.AccessibleDescription);
}

// Detach nulls FHandle, hence the copy. It runs before DestroyWindow so that WM_DESTROY no longer
// reaches Proc and a half-destroyed object. If the window went first, only the unregistering is
// left to do.
TWin32ChildWindow::~TWin32ChildWindow()
{
    FFormWindow.Unregister(*this);
    if (const HWND Window = FHandle) {
        Detach();
        ::DestroyWindow(Window);
    }
}

// Reached from WM_DESTROY or from the destructor, whichever comes first. The text and the
// annotations need the handle, so it is nulled last.
void TWin32ChildWindow::Detach()
{
    // The window is going: the peer keeps its last text and lets go of the window.
    try {
        // Copying the text may throw, which must not leave the destructor; FLastText then keeps
        // its earlier value.
        FLastText = WindowText(FHandle);
    } catch (...) {
    }
    if (IAccPropServices* Props = FFormWindow.AccProps(); Props && !FProperties.empty())
        Props->ClearHwndProps(FHandle, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, FProperties.data(),
                              static_cast<int>(FProperties.size()));
    FProperties.clear();
    RemoveWindowSubclass(FHandle, Proc, SubclassId);
    FHandle = nullptr;
}

// Only a property the service accepted is recorded, so Detach clears just what was set.
void TWin32ChildWindow::Annotate(const GUID& Property, const String& Text)
{
    if (IAccPropServices* Props = FFormWindow.AccProps();
        Props && SUCCEEDED(Props->SetHwndPropStr(FHandle, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                 Property, ToWide(Text).c_str())))
        FProperties.push_back(Property);
}

void TWin32ChildWindow::Annotate(const GUID& Property, LONG Value)
{
    VARIANT Variant;
    VariantInit(&Variant);
    // A plain integer owns nothing, so the variant needs no clearing afterwards.
    V_VT(&Variant) = VT_I4;
    V_I4(&Variant) = Value;
    if (IAccPropServices* Props = FFormWindow.AccProps();
        Props && SUCCEEDED(Props->SetHwndProp(FHandle, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                              Property, Variant)))
        FProperties.push_back(Property);
}

String TWin32ChildWindow::ShownText() const
{
    return FHandle ? WindowText(FHandle) : FLastText;
}

void TWin32ChildWindow::ShowText(const String& Text)
{
    // Without a window the text is still kept, and ShownText answers it.
    if (FHandle)
        SetWindowTextW(FHandle, ToWide(Text).c_str());
    else
        FLastText = Text;
}

void TWin32ChildWindow::Layout(UINT Dpi, HFONT Font)
{
    const TControl& Bounds = Control();
    // Each value is scaled by itself: at 144 dpi, a Left of 10 becomes 15. The flags keep the
    // stacking order, which dialog navigation follows, and the activation.
    SetWindowPos(FHandle, nullptr, Scaled(Bounds.Left, Dpi), Scaled(Bounds.Top, Dpi),
                 Scaled(Bounds.Width, Dpi), Scaled(Bounds.Height, Dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    // The window doesn't take ownership of the font, so it must outlive its use here.
    if (Font)
        SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
}

bool TWin32ChildWindow::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

LRESULT CALLBACK TWin32ChildWindow::Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR /*Id*/,
                                         DWORD_PTR Self) noexcept
{
    auto& Control = *reinterpret_cast<TWin32ChildWindow*>(Self);
    try {
        // Handled here rather than in HandleMessage, so a derived control can't swallow it; the
        // message then goes on to the class for its own cleanup.
        if (Message == WM_DESTROY) {
            Control.Detach();
        } else if (LRESULT Result = 0; Control.HandleMessage(Message, W, L, Result)) {
            return Result;
        }
    } catch (...) {
        return 0; // nothing of ours unwinds into user32's frames
    }
    return DefSubclassProc(Window, Message, W, L);
}
