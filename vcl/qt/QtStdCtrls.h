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

private:
    TEdit& FControl;
};

// Qt 6.4 cannot tell AT-SPI that a label is a live region (it has no object attributes to
// set), so a live label's accessible name is its text as last announced: the name change
// screen readers hear is the announcement, and QLabel's own on every setText is left out.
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
