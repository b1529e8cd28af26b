// SPDX-License-Identifier: MIT
// The Qt widgets that stand behind the core's window and controls.
#pragma once

#include "Buttons.h"
#include "WidgetSet.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

QString ToQString(const String& Text);
String FromQString(const QString& Text);

class QtFormWindow : public QWidget, public TWindowPeer
{
    Q_OBJECT

public:
    QtFormWindow();
    String Text() const override { return FromQString(windowTitle()); }
    void SetText(const String& Text) override { setWindowTitle(ToQString(Text)); }
    void SetTabOrder(const std::vector<TControlPeer*>& Stops) override;
};

class QtEdit : public QLineEdit, public TControlPeer
{
    Q_OBJECT

public:
    explicit QtEdit(QWidget* Parent);
    String Text() const override { return FromQString(QLineEdit::text()); }
    void SetText(const String& Text) override { QLineEdit::setText(ToQString(Text)); }

protected:
    void focusInEvent(QFocusEvent* Event) override;

private:
    bool FEntered = false;
};

class QtLabel : public QLabel, public TControlPeer
{
    Q_OBJECT

public:
    explicit QtLabel(QWidget* Parent);
    String Text() const override { return FromQString(QLabel::text()); }
    // As QLabel's, and tells screen readers that the name they read, the text, changed.
    void SetText(const String& Text) override;
};

class QtSpeedButton : public QToolButton, public TControlPeer
{
    Q_OBJECT

public:
    QtSpeedButton(QWidget* Parent, TSpeedButton& Control);
    String Text() const override { return FromQString(QToolButton::text()); }
    void SetText(const String& Text) override { QToolButton::setText(ToQString(Text)); }
};
