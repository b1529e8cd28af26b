// SPDX-License-Identifier: MIT
#include "QtControls.h"

#include <QAccessible>
#include <QFocusEvent>

#include <limits>

QString ToQString(const String& Text)
{
    return QString::fromStdU16String(Text);
}

String FromQString(const QString& Text)
{
    return Text.toStdU16String();
}

QtFormWindow::QtFormWindow() = default;

void QtFormWindow::SetTabOrder(const std::vector<TControlPeer*>& Stops)
{
    for (std::size_t I = 1; I < Stops.size(); ++I)
        QWidget::setTabOrder(dynamic_cast<QWidget*>(Stops[I - 1]), dynamic_cast<QWidget*>(Stops[I]));
}

QtEdit::QtEdit(QWidget* Parent) : QLineEdit(Parent)
{
    // No length limit: Qt's default of 32767 would cut a pasted text silently.
    setMaxLength(std::numeric_limits<int>::max());
}

void QtEdit::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    // Qt selects all on Tab; the first focus a shown window hands out is an entry from the
    // keyboard too. Later activations of the window return to the field as it was left.
    if (Event->reason() == Qt::ActiveWindowFocusReason && !FEntered)
        selectAll();
    FEntered = true;
}

QtLabel::QtLabel(QWidget* Parent) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
}

void QtLabel::SetText(const String& Text)
{
    QLabel::setText(ToQString(Text));
    if (accessibleName().isEmpty()) {
        QAccessibleEvent Event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&Event);
    }
}

QtSpeedButton::QtSpeedButton(QWidget* Parent, TSpeedButton& Control) : QToolButton(Parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Click() catches what the handler raises, so no exception unwinds through Qt.
    connect(this, &QAbstractButton::clicked, this, [&Control] { Control.Click(); });
}
