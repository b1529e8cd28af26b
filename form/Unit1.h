// SPDX-License-Identifier: MIT
// The main window and the batch calculation behind it.
#pragma once

#include "Forms.h"

#include <cstdint>

class TForm1 : public TForm
{
public: // published: the form description binds these by name
    TEdit* Edit1 = nullptr;
    TLabel* Label1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;

    void SpeedButton1Click(TObject* Sender);

    // Reads only its argument and the two costs, so it needs no window.
    static String ZelbrinCalc(std::int32_t Amount);

    static const TPublishedSection Published;
    static const TFormDescription Description; // compiled from Unit1.ui
};

extern TForm1* Form1;
extern std::int32_t CryCost;
extern std::int32_t OreCost;
