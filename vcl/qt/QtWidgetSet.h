// SPDX-License-Identifier: MIT
// The Qt back-end's widget set, and the way from a core object to the widget behind it.
#pragma once

#include "Forms.h"

#include <QWidget>

class TQtWidgetSet : public TWidgetSet
{
public:
    void CreateWindow(TForm& Form) override;
    void DestroyWindow(TForm& Form) override;
    void Run(TForm& MainForm) override;
    void QueueException(const Exception& E) override;
    void ShowErrorBox(const String& Text) override;
    String Title() const override;
};

// The window of a form, or the widget of a control; null before it has one.
QWidget* QtWidget(const TForm* Form);
template <class W = QWidget> W* QtWidget(const TControl* Control)
{
    return dynamic_cast<W*>(Control->Peer());
}
