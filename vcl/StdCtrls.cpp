// SPDX-License-Identifier: MIT
#include "StdCtrls.h"

#include <QAccessible>
#include <QFocusEvent>

#include <limits>

TEdit::TEdit(QWidget* Parent) : QLineEdit(Parent)
{
    // No length limit: Qt's default of 32767 would cut a pasted text silently.
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    // Qt selects all on Tab; the first focus a shown window hands out is an entry from the
    // keyboard too. Later activations of the window return to the field as it was left.
    if (Event->reason() == Qt::ActiveWindowFocusReason && !FEntered)
        selectAll();
    FEntered = true;
}

TLabel::TLabel(QWidget* Parent) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabel::setText(const QString& Text)
{
    QLabel::setText(Text);
    if (accessibleName().isEmpty()) {
        QAccessibleEvent Event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&Event);
    }
}
