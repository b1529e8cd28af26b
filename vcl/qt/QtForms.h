// SPDX-License-Identifier: MIT
// The form's window: a top-level widget that reports its activation to the core, which
// says where the focus goes.
#pragma once

#include "QtControls.h"
#include "WidgetSet.h"

#include <QWidget>

class TForm;

class TQtForm : public QWidget, public TWindowPeer
{
    Q_OBJECT

public:
    explicit TQtForm(TForm& Form);
    String Text() const override { return FromQString(windowTitle()); }
    void SetText(const String& Text) override { setWindowTitle(ToQString(Text)); }
    void SetTabOrder(const std::vector<TControlPeer*>& Stops) override;
    void SetFocus(TControlPeer& Control) override;

protected:
    bool event(QEvent* Event) override;

private:
    TForm& FForm;
};
