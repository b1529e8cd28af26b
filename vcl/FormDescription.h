// SPDX-License-Identifier: MIT
// A form description as data: what tools/FormCompiler makes of a Qt Designer file.
#pragma once

#include "Classes.h"

#include <span>
#include <string_view>

enum class TBorderStyle { bsSizeable, bsDialog };
enum class TColor { clDefault, clBtnFace };
// One kind for each control class a description may name; each back-end makes a peer for
// every kind in a switch the compiler checks for completeness.
enum class TControlKind { ckEdit, ckLabel, ckSpeedButton };

struct TControlDescription
{
    TControlKind Kind;
    std::u16string_view Name;
    int Left, Top, Width, Height;
    std::u16string_view Text;
    std::u16string_view AccessibleName;
    std::u16string_view AccessibleDescription;
    TAlignment Alignment;
    std::u16string_view OnClick; // the name of a published handler, or empty
};

struct TFormDescription
{
    std::u16string_view ClassName; // the form class the description belongs to: TForm1
    std::u16string_view Name;
    std::u16string_view Caption;
    int Left, Top, ClientWidth, ClientHeight;
    TBorderStyle BorderStyle;
    TColor Color;
    std::u16string_view FontName;
    int FontHeight; // below 0: the character height in pixels at 96 pixels per inch
    std::span<const TControlDescription> Controls;
    std::span<const std::u16string_view> TabOrder;
};
