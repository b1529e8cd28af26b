// SPDX-License-Identifier: MIT
#include "Win32StdCtrls.h"
#include "Win32AccessibilityIds.h"

#include <commctrl.h>

TWin32Edit::TWin32Edit(TWin32Form& Form, TEdit& Control)
    : TWin32Peer(Form, Control, L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)
{
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0); // 0: as long as the system allows
}

void TWin32Edit::SelectAll()
{
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

bool TWin32Edit::HandleMessage(UINT Message, WPARAM W, LPARAM L, LRESULT& Result)
{
    switch (Message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_CONTEXTMENU:
        // The focus that comes with a press is the pointer's.
        FPointerEntry = true;
        Result = DefSubclassProc(Handle(), Message, W, L);
        FPointerEntry = false;
        return true;
    case WM_GETDLGCODE:
        // Without "has a selection to set", IsDialogMessage leaves the selection alone on Tab:
        // what the field selects is the core's to decide.
        Result = DefSubclassProc(Handle(), Message, W, L) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
        return true;
    case WM_SETFOCUS:
        Result = DefSubclassProc(Handle(), Message, W, L);
        // What Windows cannot attribute (a screen reader's move, a program's SetFocus) is
        // the core's to count.
        FControl.Enter(FPointerEntry                  ? TFocusEntry::fePointer
                       : FormWindow().KeyboardEntry() ? TFocusEntry::feKeyboard
                                                      : TFocusEntry::feUnknown);
        return true;
    }
    return false;
}

TWin32Label::TWin32Label(TWin32Form& Form, TLabel& Control)
    : TWin32Peer(Form, Control, L"STATIC", SS_OWNERDRAW | SS_NOPREFIX, 0)
{
    if (Control.LiveRegion())
        Annotate(LiveSettingProperty, LiveSettingPolite);
}

void TWin32Label::SetText(const String& Text)
{
    ShowText(Text);
    if (Handle())
        InvalidateRect(Handle(), nullptr, TRUE);
}

void TWin32Label::Announce()
{
    // The label's text is its name: screen readers read the new line of a live region.
    if (!Handle())
        return;
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EventObjectLiveRegionChanged, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

bool TWin32Label::Draw(const DRAWITEMSTRUCT& Item) const
{
    UINT Format = DT_SINGLELINE | DT_NOPREFIX | DT_TOP;
    switch (FControl.Alignment) {
    case TAlignment::taCenter:
        Format |= DT_CENTER;
        break;
    case TAlignment::taRightJustify:
        Format |= DT_RIGHT;
        break;
    case TAlignment::taLeftJustify:
        break;
    }
    RECT Rect = Item.rcItem;
    const HDC DC = Item.hDC;
    // The parent's background, whether a brush or a system colour index + 1.
    FillRect(DC, &Rect,
             reinterpret_cast<HBRUSH>(GetClassLongPtrW(GetParent(Item.hwndItem), GCLP_HBRBACKGROUND)));
    const auto Font = reinterpret_cast<HFONT>(SendMessageW(Item.hwndItem, WM_GETFONT, 0, 0));
    const HGDIOBJ OldFont = Font ? SelectObject(DC, Font) : nullptr;
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, GetSysColor(COLOR_WINDOWTEXT));
    // One line, never wrapped: a wider text keeps the form's alignment and is clipped.
    const std::wstring Text = ToWide(ShownText());
    DrawTextW(DC, Text.c_str(), static_cast<int>(Text.size()), &Rect, Format);
    if (OldFont)
        SelectObject(DC, OldFont);
    return true;
}
