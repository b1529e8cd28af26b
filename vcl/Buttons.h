// SPDX-License-Identifier: MIT
// The speed button: a raised face that never takes the keyboard focus.
#pragma once

#include <QToolButton>

class TSpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* Parent = nullptr);
};
