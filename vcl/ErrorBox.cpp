// SPDX-License-Identifier: MIT
#include "ErrorBox.h"
#include "Look.h"
#include "UnicodeTables.h"

#include <algorithm>

namespace {

// Turns an exception into the words of an error box and fits them to the screen. ErrorBoxText
// shortens the inserted arguments before formatting, so the message's own words stay whole.
// BreakLongRuns walks a text piece by piece, measuring through the caller's Width, and starts a
// new line inside a run that outgrows the limit ErrorBoxWidth works out. No state is kept between
// calls.
constexpr std::size_t ShownWhole = 200;
constexpr std::size_t ShownEnd = 100;

// The code point at I and how many code units it takes; a lone surrogate stands for itself.
char32_t CodePointAt(std::u16string_view Text, std::size_t I, std::size_t& Length)
{
    if (IsHighSurrogate(Text[I]) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1])) {
        Length = 2;
        // Ten bits from each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        return 0x10000 + ((char32_t{Text[I]} - 0xD800) << 10) + (char32_t{Text[I + 1]} - 0xDC00);
    }
    Length = 1;
    return Text[I];
}

} // namespace

bool IsBreakingSpace(char32_t C)
{
    switch (C) {
    case 0x0009: // tab, line feed, vertical tab, form feed, carriage return
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return C >= 0x2000 && C <= 0x200A && C != 0x2007;
    }
}

bool IsCombiningMark(char32_t C)
{
    const TCodeRange* End = CombiningMarks + CombiningMarkCount;
    // Finds the first range that ends at or after C, so the table must be sorted and free of
    // overlaps; C is a mark only if that range has also begun.
    const TCodeRange* Found =
        std::lower_bound(CombiningMarks, End, C, [](const TCodeRange& R, char32_t V) { return R.Last < V; });
    return Found != End && Found->First <= C;
}

String Shortened(const String& Text)
{
    if (Text.size() <= ShownWhole)
        return Text;
    std::size_t Head = ShownEnd;
    std::size_t Tail = Text.size() - ShownEnd;
    // A high surrogate just before the cut has its partner in the dropped middle, so it goes too;
    // the tail likewise skips a low surrogate whose partner was dropped.
    if (IsHighSurrogate(Text[Head - 1]))
        --Head;
    if (IsLowSurrogate(Text[Tail]))
        ++Tail;
    return Text.substr(0, Head) + u" … " + Text.substr(Tail);
}

String ErrorBoxText(const Exception& E)
{
    std::vector<String> Args = E.MessageArgs();
    for (String& Arg : Args)
        Arg = Shortened(Arg);
    return Format(E.MessageFormat(), Args) + u'.';
}

int ErrorBoxWidth(int ScreenWidth, int PixelsPerInch, bool SpansScreen)
{
    // In 64 bits: a screen's figures are the system's and may be anything.
    const std::int64_t Line = std::int64_t{BoxLineWidthAt96} * std::max(PixelsPerInch, 1) / 96;
    const std::int64_t Screen = std::max(ScreenWidth, 0);
    // At 144 pixels per inch the line is 400 * 144 / 96 = 600; on a screen 1000 wide, half of it
    // wins: 500.
    return static_cast<int>(std::min<std::int64_t>(Line, SpansScreen ? Screen : Screen / 2));
}

String BreakLongRuns(std::u16string_view Text, const TTextWidth& Width, int MaxWidth)
{
    String Result;
    Result.reserve(Text.size() + Text.size() / 16);
    std::int64_t RunWidth = 0;
    for (std::size_t I = 0; I < Text.size();) {
        std::size_t Length = 0;
        const char32_t First = CodePointAt(Text, I, Length);
        std::size_t End = I + Length;
        while (End < Text.size()) {
            std::size_t MarkLength = 0;
            if (!IsCombiningMark(CodePointAt(Text, End, MarkLength)))
                break;
            End += MarkLength;
        }
        const std::u16string_view Piece = Text.substr(I, End - I);
        if (IsBreakingSpace(First)) {
            RunWidth = 0;
        } else {
            const int PieceWidth = Width(Piece);
            // With MaxWidth 100 and pieces of 30, the fourth would reach 120, so the break goes
            // before it and the run restarts at 30. An empty run takes its first piece however
            // wide, which avoids a blank line.
            if (RunWidth > 0 && RunWidth + PieceWidth > MaxWidth) {
                Result += u'\n';
                RunWidth = 0;
            }
            RunWidth += PieceWidth;
        }
        Result += Piece;
        I = End;
    }
    return Result;
}
