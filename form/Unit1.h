// SPDX-License-Identifier: MIT
// The main window and the batch calculation behind it.
#pragma once

#include "Forms.h"
#include "ui_Unit1.h"

#include <cstdint>

class TForm1 : public TForm, public Ui::TForm1
{
    Q_OBJECT

public:
    Q_INVOKABLE void SpeedButton1Click(TObject* Sender);

    // Reads only its argument and the two costs, so it needs no window.
    static QString ZelbrinCalc(std::int32_t Amount);
};

extern TForm1* Form1;
extern std::int32_t CryCost;
extern std::int32_t OreCost;
