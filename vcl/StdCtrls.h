// SPDX-License-Identifier: MIT
// Edit fields and labels.
#pragma once

#include "Controls.h"

// No length limit and no filter: whatever is typed is the Calculate action's to judge.
class TEdit : public TControl
{
public:
    TEdit() : TControl(TControlKind::ckEdit) {}
};

// One line, never resized: a text wider than the label is cut off.
class TLabel : public TControl
{
public:
    TLabel() : TControl(TControlKind::ckLabel) {}
    TAlignment Alignment = TAlignment::taLeftJustify;
};
