// SPDX-License-Identifier: MIT
#include "QtControls.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QMouseEvent>

#include <limits>
#include <optional>

namespace {

std::optional<TMouseButton> FromQt(Qt::MouseButton Button)
{
    switch (Button) {
    case Qt::LeftButton:
        return TMouseButton::mbLeft;
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return std::nullopt;
    }
}

} // namespace

QString ToQString(const String& Text)
{
    return QString::fromStdU16String(Text);
}

String FromQString(const QString& Text)
{
    return Text.toStdU16String();
}

TQtForm::TQtForm() = default;

void TQtForm::SetTabOrder(const std::vector<TControlPeer*>& Stops)
{
    for (std::size_t I = 1; I < Stops.size(); ++I)
        QWidget::setTabOrder(dynamic_cast<QWidget*>(Stops[I - 1]), dynamic_cast<QWidget*>(Stops[I]));
}

TQtEdit::TQtEdit(QWidget* Parent, TEdit& Control) : QLineEdit(Parent), FControl(Control)
{
    // No length limit: Qt's default of 32767 would cut a pasted text silently.
    setMaxLength(std::numeric_limits<int>::max());
}

void TQtEdit::focusInEvent(QFocusEvent* Event)
{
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
    default: // the window's activation, a closed popup or box
        FControl.Enter(TFocusEntry::feWindow);
        break;
    }
}

TQtLabel::TQtLabel(QWidget* Parent, const TLabel& Control) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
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

void TQtLabel::Announce()
{
    QAccessibleEvent Event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&Event);
}

TQtSpeedButton::TQtSpeedButton(QWidget* Parent, TSpeedButton& Control)
    : QToolButton(Parent), FControl(Control)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The pointer's events go to the core below, so the one way left to click() is a screen
    // reader's press (the accessible action). Click() catches what the handler raises, so no
    // exception unwinds through Qt.
    connect(this, &QAbstractButton::clicked, this, [&Control] { Control.AccessibleClick(); });
}

bool TQtSpeedButton::Inside(const QMouseEvent* Event) const
{
    return rect().contains(Event->position().toPoint());
}

void TQtSpeedButton::mousePressEvent(QMouseEvent* Event)
{
    if (const auto Button = FromQt(Event->button()))
        FControl.MouseDown(*Button);
    Event->accept();
}

void TQtSpeedButton::mouseDoubleClickEvent(QMouseEvent* Event)
{
    mousePressEvent(Event); // a quick second click is a click of its own
}

void TQtSpeedButton::mouseMoveEvent(QMouseEvent* Event)
{
    FControl.MouseMove(Inside(Event));
    Event->accept();
}

void TQtSpeedButton::mouseReleaseEvent(QMouseEvent* Event)
{
    if (const auto Button = FromQt(Event->button()))
        FControl.MouseUp(*Button, Inside(Event));
    Event->accept();
}

bool TQtSpeedButton::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::WindowDeactivate: // a popup or another window took the pointer
    case QEvent::Hide:
        if (FControl.Pressed())
            FControl.MouseCancel();
        break;
    default:
        break;
    }
    return QToolButton::event(Event);
}
