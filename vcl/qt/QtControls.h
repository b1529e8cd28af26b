// SPDX-License-Identifier: MIT
// The Qt widgets that stand behind the core's window and controls. Each turns Qt's events
// into the core's calls and shows what the core says: the core decides the button's click
// and face, a field's selection on entry and when the result line is announced.
#pragma once

#include "Buttons.h"
#include "StdCtrls.h"
#include "WidgetSet.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

QString ToQString(const String& Text);
String FromQString(const QString& Text);

class TQtForm : public QWidget, public TWindowPeer
{
    Q_OBJECT

public:
    TQtForm();
    String Text() const override { return FromQString(windowTitle()); }
    void SetText(const String& Text) override { setWindowTitle(ToQString(Text)); }
    void SetTabOrder(const std::vector<TControlPeer*>& Stops) override;
};

class TQtEdit : public QLineEdit, public TEditPeer
{
    Q_OBJECT

public:
    TQtEdit(QWidget* Parent, TEdit& Control);
    String Text() const override { return FromQString(QLineEdit::text()); }
    void SetText(const String& Text) override { QLineEdit::setText(ToQString(Text)); }
    void SelectAll() override { selectAll(); }

protected:
    void focusInEvent(QFocusEvent* Event) override;

private:
    TEdit& FControl;
};

class TQtLabel : public QLabel, public TLabelPeer
{
    Q_OBJECT

public:
    TQtLabel(QWidget* Parent, const TLabel& Control);
    String Text() const override { return FromQString(QLabel::text()); }
    void SetText(const String& Text) override { QLabel::setText(ToQString(Text)); }
    void Announce() override;
};

class TQtSpeedButton : public QToolButton, public TSpeedButtonPeer
{
    Q_OBJECT

public:
    TQtSpeedButton(QWidget* Parent, TSpeedButton& Control);
    String Text() const override { return FromQString(QToolButton::text()); }
    void SetText(const String& Text) override { QToolButton::setText(ToQString(Text)); }
    void SetDown(bool Down) override { setDown(Down); }

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    bool Inside(const QMouseEvent* Event) const;
    TSpeedButton& FControl;
};
