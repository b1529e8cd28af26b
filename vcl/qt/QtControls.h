// SPDX-License-Identifier: MIT
// The text conversion at Qt's edge, and the base of every peer: a Qt widget that is the
// core's peer of one control.
#pragma once

#include "Controls.h"

#include <QString>

QString ToQString(const String& Text);
String FromQString(const QString& Text);

// The peer of a control of TPeer's kind, shown as a TWidget whose text is the control's.
template <class TWidget, class TPeer> class TQtPeer : public TWidget, public TPeer
{
public:
    using TWidget::TWidget;
    String Text() const override { return FromQString(TWidget::text()); }
    void SetText(const String& Text) override { TWidget::setText(ToQString(Text)); }
};
