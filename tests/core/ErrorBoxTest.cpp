// SPDX-License-Identifier: MIT
// The error box's rules, the same for every back-end: its words, where its lines break for a
// given measure and width, what counts as a space, and how wide a line may run.
#include "ErrorBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorBox, ShortensOnlyLongInsertedTexts)
{
    const String Whole = String(199, u'9') + u'x';
    const String Pairs = String(100, u'a') + u"😀" + String(99, u'b') + u"😀";
    const struct
    {
        String Typed;
        String Shown;
    } Cases[] = {
        {u"", u""},
        {Whole, Whole},
        {String(100, u'1') + u'2' + String(100, u'3'), String(100, u'1') + u" … " + String(100, u'3')},
        {u'<' + String(999998, u'5') + u'>', u'<' + String(99, u'5') + u" … " + String(99, u'5') + u'>'},
        {Pairs, String(100, u'a') + u" … " + String(98, u'b') + u"😀"}, // no surrogate pair split
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Typed.size());
        EXPECT_EQ(Shortened(Case.Typed), Case.Shown);
        const EConvertError E(u"'%s' is not a valid integer value", {Case.Typed});
        EXPECT_EQ(ErrorBoxText(E), u'\'' + Case.Shown + u"' is not a valid integer value.");
        EXPECT_EQ(E.Message(),
                  u'\'' + Case.Typed + u"' is not a valid integer value"); // whole in the exception
    }
    // The fixed words are never shortened, only what was put into them.
    const String Long(300, u'w');
    EXPECT_EQ(ErrorBoxText(Exception(Long)), Long + u'.');
}

TEST(ErrorBox, CountsUnicodesBreakingSpacesAsSpaces)
{
    for (const char32_t C : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u1680', U'\u2000',
                             U'\u2006', U'\u2009', U'\u200A', U'\u2028', U'\u2029', U'\u205F', U'\u3000'})
        EXPECT_TRUE(IsBreakingSpace(C)) << std::hex << static_cast<unsigned>(C);
    // No-break spaces hold their neighbours together; a zero width space is no White_Space.
    for (const char32_t C :
         {U'a', U'\u00A0', U'\u2007', U'\u202F', U'\u200B', U'\u001F', U'\uFEFF', U'\U0001F600'})
        EXPECT_FALSE(IsBreakingSpace(C)) << std::hex << static_cast<unsigned>(C);
}

TEST(ErrorBox, KnowsTheCombiningMarks)
{
    for (const char32_t C : {U'\u0300', U'\u0301', U'\u036F', U'\u0903', U'\u20DD', U'\uFE0F', U'\U0001D165',
                             U'\U000E0100', U'\U000E01EF'})
        EXPECT_TRUE(IsCombiningMark(C)) << std::hex << static_cast<unsigned>(C);
    for (const char32_t C :
         {U'\0', U'a', U'\u02FF', U'\u0370', U'\u200D', U'\U0001F600', U'\U000E01F0', U'\U0010FFFF'})
        EXPECT_FALSE(IsCombiningMark(C)) << std::hex << static_cast<unsigned>(C);
}

TEST(ErrorBox, LimitsALineTo400PixelsAt96PerInchAndHalfTheScreen)
{
    const struct
    {
        int Screen, PixelsPerInch, Width;
    } Cases[] = {
        {1920, 96, 400},  {600, 96, 300},
        {3840, 192, 800}, {1000, 192, 500},
        {1920, 144, 600}, {1920, 120, 500},
        {0, 96, 0},       {-5, 96, 0},
        {1920, 0, 4},     {2147483647, 2147483647, 1073741823},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ErrorBoxWidth(Case.Screen, Case.PixelsPerInch), Case.Width)
            << Case.Screen << " at " << Case.PixelsPerInch;
}

TEST(ErrorBox, LetsABoxThatSpansTheScreenRunItsLinesAcrossIt)
{
    const struct
    {
        int Screen, PixelsPerInch, Width;
    } Cases[] = {
        {104, 96, 104}, {600, 96, 400}, {1000, 192, 800}, {-5, 96, 0}, {2147483647, 2147483647, 2147483647},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ErrorBoxWidth(Case.Screen, Case.PixelsPerInch, true), Case.Width)
            << Case.Screen << " at " << Case.PixelsPerInch;
}

TEST(ErrorBox, BreaksOnlyRunsWiderThanALine)
{
    // One pixel a code unit, four to a line: the same measure gives the same breaks on
    // every platform.
    const TTextWidth Units = [](std::u16string_view Piece) { return static_cast<int>(Piece.size()); };
    const struct
    {
        const char16_t* Name;
        String Text;
        String Shown;
    } Cases[] = {
        {u"short", u"abc", u"abc"},
        {u"one line", u"abcd", u"abcd"},
        {u"a long run", u"abcdefghij", u"abcd\nefgh\nij"},
        {u"spaces end runs", u"abc abc\tabc\nabc", u"abc abc\tabc\nabc"},
        {u"an ideographic space ends one", u"abc\u3000abc", u"abc\u3000abc"},
        {u"a no-break space does not", u"ab\u00A0abc", u"ab\u00A0a\nbc"},
        {u"a space at a line's end", u"abcd efgh", u"abcd efgh"},
        {u"a pair is not split", u"abc😀d", u"abc\n😀d"},
        {u"a mark stays with its letter", u"abce\u0301f", u"abc\ne\u0301f"},
        {u"marks after a pair", u"ab😀\u0301\u0302", u"ab\n😀\u0301\u0302"},
        {u"a lone surrogate is a piece", String(u"abcd") + char16_t(0xD800),
         String(u"abcd\n") + char16_t(0xD800)},
        {u"a piece wider than a line", u"abcde\u0301\u0302\u0303\u0304", u"abcd\ne\u0301\u0302\u0303\u0304"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(BreakLongRuns(Case.Text, Units, 4), Case.Shown) << Utf8(Case.Name);

    // Measured as drawn: wide glyphs break sooner.
    const TTextWidth Wide = [](std::u16string_view Piece) { return Piece == u"W" ? 3 : 1; };
    EXPECT_EQ(BreakLongRuns(u"aWWa", Wide, 4), u"aW\nWa");
}

} // namespace
