// SPDX-License-Identifier: MIT
// The speed button: a QToolButton that never takes the focus, its pointer events reported
// to the core, which decides the hit, the click and the face.
#pragma once

#include "Buttons.h"
#include "QtControls.h"

#include <QToolButton>

class TQtSpeedButton : public TQtPeer<QToolButton, TSpeedButtonPeer>
{
    Q_OBJECT

public:
    TQtSpeedButton(QWidget* Parent, TSpeedButton& Control);
    void SetDown(bool Down) override { setDown(Down); }

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    TPointerEvent Pointer(const QMouseEvent* Event) const;
    TSpeedButton& FControl;
};
