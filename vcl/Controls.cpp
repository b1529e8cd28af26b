// SPDX-License-Identifier: MIT
#include "Controls.h"

void TControl::setText(const String& Text)
{
    if (FPeer)
        FPeer->setText(Text);
    else
        FText = Text;
}
