// SPDX-License-Identifier: MIT
#include "QtStdCtrls.h"
#include "QtAccessible.h"

#include <QFocusEvent>

#include <limits>

TQtEdit::TQtEdit(QWidget* Parent, TEdit& Control) : TQtPeer(Parent), FControl(Control)
{
    // No length limit: Qt's default of 32767 would cut a pasted text silently.
    setMaxLength(std::numeric_limits<int>::max());
}

void TQtEdit::focusInEvent(QFocusEvent* Event)
{
    const TQtFocusMove Move(this);
    QLineEdit::focusInEvent(Event);
    switch (Event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        deselect(); // QLineEdit selects on Tab by itself; what is selected is the core's to say
        FControl.Enter(TFocusEntry::feKeyboard);
        break;
    case Qt::MouseFocusReason:
        FControl.Enter(TFocusEntry::fePointer);
        break;
    case Qt::ActiveWindowFocusReason:
        FControl.Enter(TFocusEntry::feWindow);
        break;
    default: // a closed popup, a screen reader's or a program's setFocus
        FControl.Enter(TFocusEntry::feUnknown);
        break;
    }
}

void TQtEdit::focusOutEvent(QFocusEvent* Event)
{
    const TQtFocusMove Move(this);
    QLineEdit::focusOutEvent(Event);
}

TQtLabel::TQtLabel(QWidget* Parent, const TLabel& Control) : TQtPeer(Parent), FLive(Control.LiveRegion())
{
    setTextFormat(Qt::PlainText);
    if (FLive)
        MakeQtLabelLive(*this);
    switch (Control.Alignment) {
    case TAlignment::taCenter:
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        break;
    case TAlignment::taRightJustify:
        setAlignment(Qt::AlignRight | Qt::AlignTop);
        break;
    case TAlignment::taLeftJustify:
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    }
}

void TQtLabel::SetText(const String& Text)
{
    QLabel::setText(ToQString(Text));
    if (FLive && accessibleName().isEmpty())
        setAccessibleName(QLabel::text()); // the text it is made with
}

void TQtLabel::Announce()
{
    if (!FLive)
        return;
    setAccessibleName(QLabel::text()); // what flat review and "where am I" read
    AnnounceQtLabel(*this, QLabel::text());
}
