// SPDX-License-Identifier: MIT
// Edit fields and labels.
#pragma once

#include <QLabel>
#include <QLineEdit>

class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget* Parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* Event) override;

private:
    bool FEntered = false;
};

class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget* Parent = nullptr);

    // As QLabel's, and tells screen readers that the name they read, the text, changed.
    void setText(const QString& Text);
};
