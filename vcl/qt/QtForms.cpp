// SPDX-License-Identifier: MIT
#include "QtForms.h"
#include "Forms.h"

#include <QEvent>

// Carries the core's tab order and focus requests to Qt's widgets, and the window's activation
// back to the core.
TQtForm::TQtForm(TForm& Form) : FForm(Form) {}

void TQtForm::SetTabOrder(const std::vector<TControlPeer*>& Stops)
{
    // Links neighbours in pairs: stops A, B, C give A-B, then B-C; fewer than two stops link
    // nothing.
    for (std::size_t I = 1; I < Stops.size(); ++I)
        QWidget::setTabOrder(dynamic_cast<QWidget*>(Stops[I - 1]), dynamic_cast<QWidget*>(Stops[I]));
}

void TQtForm::SetFocus(TControlPeer& Control)
{
    if (auto* Widget = dynamic_cast<QWidget*>(&Control))
        Widget->setFocus(Qt::OtherFocusReason);
}

bool TQtForm::event(QEvent* Event)
{
    // The base class runs first, so the core hears of the activation after Qt has handled it.
    const bool Handled = QWidget::event(Event);
    if (Event->type() == QEvent::WindowActivate)
        FForm.WindowFocused(); // shown, or back from another window or a box
    return Handled;
}
