// SPDX-License-Identifier: MIT
// The fields and labels: a QLineEdit that reports how it got the focus, and a QLabel.
#pragma once

#include "QtControls.h"
#include "StdCtrls.h"

#include <QLabel>
#include <QLineEdit>

class TQtEdit : public TQtPeer<QLineEdit, TEditPeer>
{
    Q_OBJECT

public:
    TQtEdit(QWidget* Parent, TEdit& Control);
    void SelectAll() override { selectAll(); }

protected:
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    TEdit& FControl;
};

// Qt 6.4 cannot tell AT-SPI that a label is a live region (it has no object attributes to
// set), and Orca 43 reads no rename of a label: a live label is a status bar whose
// notification is shown on each announcement (QtAccessible.h). Its accessible name is its
// text as last announced, so QLabel's own rename on every setText is left out.
class TQtLabel : public TQtPeer<QLabel, TLabelPeer>
{
    Q_OBJECT

public:
    TQtLabel(QWidget* Parent, const TLabel& Control);
    void SetText(const String& Text) override;
    void Announce() override;

private:
    const bool FLive;
};
