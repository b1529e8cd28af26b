// SPDX-License-Identifier: MIT
#include "QtButtons.h"

#include <QMouseEvent>

#include <cmath>

namespace {

// Qt's back and forward buttons, and any other, are none of the core's.
bool Reported(Qt::MouseButton Button)
{
    return Button == Qt::LeftButton || Button == Qt::RightButton || Button == Qt::MiddleButton;
}

} // namespace

TQtSpeedButton::TQtSpeedButton(QWidget* Parent, TSpeedButton& Control) : TQtPeer(Parent), FControl(Control)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The pointer's events go to the core below, so the one way left to click() is the
    // accessible press action. AssistivePress() catches what the handler raises, so no
    // exception unwinds through Qt.
    connect(this, &QAbstractButton::clicked, this, [&Control] { Control.AssistivePress(); });
}

TPointerEvent TQtSpeedButton::Pointer(const QMouseEvent* Event) const
{
    // Qt's pixels are the form's units: the form is laid out at its described size.
    const QPointF At = Event->position() + QPointF(pos());
    TPointerEvent Pointer;
    switch (Event->button()) {
    case Qt::RightButton:
        Pointer.Button = TMouseButton::mbRight;
        break;
    case Qt::MiddleButton:
        Pointer.Button = TMouseButton::mbMiddle;
        break;
    default:
        Pointer.Button = TMouseButton::mbLeft;
        break;
    }
    Pointer.X = static_cast<int>(std::floor(At.x()));
    Pointer.Y = static_cast<int>(std::floor(At.y()));
    Pointer.PointerId = Event->points().isEmpty() ? 0 : static_cast<int>(Event->points().first().id());
    return Pointer;
}

void TQtSpeedButton::mousePressEvent(QMouseEvent* Event)
{
    if (Reported(Event->button()))
        FControl.PointerDown(Pointer(Event));
    Event->accept();
}

void TQtSpeedButton::mouseMoveEvent(QMouseEvent* Event)
{
    FControl.PointerMove(Pointer(Event));
    Event->accept();
}

void TQtSpeedButton::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Reported(Event->button()))
        FControl.PointerUp(Pointer(Event));
    Event->accept();
}

bool TQtSpeedButton::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::WindowDeactivate: // a popup or another window took the pointer
    case QEvent::Hide:
        FControl.PointerCancel();
        break;
    default:
        break;
    }
    return QToolButton::event(Event);
}
