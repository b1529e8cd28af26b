// SPDX-License-Identifier: MIT
// What the error box says and where its lines break: decided here, once, for every back-end.
#pragma once

#include "SysUtils.h"

#include <functional>

// Unicode's White_Space characters, less the three no-break spaces (U+00A0, U+2007 and
// U+202F): the characters a message box may wrap a line at.
bool IsBreakingSpace(char32_t C);

// A mark that belongs to the character before it (general categories Mn, Mc and Me).
bool IsCombiningMark(char32_t C);

// An inserted text of up to 200 characters whole, of a longer one its first and last 100
// with " … " between: a pasted megabyte would outgrow any screen. No surrogate pair is split.
String Shortened(const String& Text);

// The words of the error box for E: its message, long inserted texts shortened, and a full stop.
String ErrorBoxText(const Exception& E);

// The widest a line of the box may run: BoxLineWidthAt96 (Look.h) at 96 pixels per inch, and
// never more than half the usable width of the screen (both in the same pixels). A box that spans the
// screen, as on a phone, may run its lines the whole width the screen leaves them.
int ErrorBoxWidth(int ScreenWidth, int PixelsPerInch, bool SpansScreen = false);

// A box wraps its lines only at breaking spaces: a longer run would widen it past the
// screen or be cut off. So a line break goes before each piece that would take a run
// without a breaking space past MaxWidth. A piece is one character with the combining
// marks that follow it; a surrogate pair is one character.
using TTextWidth = std::function<int(std::u16string_view Piece)>;
String BreakLongRuns(std::u16string_view Text, const TTextWidth& Width, int MaxWidth);
