// SPDX-License-Identifier: MIT
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Table-driven checks of the text conversions: the spellings StrToInt accepts, those it refuses,
// the exact error text, then IntToStr and Utf8. Each loop copies a literal into a String and names
// it in the trace through Utf8, so a failing row can be told from its neighbours. The tests share
// no state and can run in any order.
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

struct Accepted
{
    const char16_t* Text;
    std::int32_t Value;
};

TEST(StrToInt, AcceptsTheGrammar)
{
    // Decimal rows are bounded by the signed 32-bit range, while hexadecimal rows may fill all 32
    // bits and are read as two's complement before the sign applies. So $FFFFFFFF is -1 and
    // -$FFFFFFFF is 1, while -$80000000 stays at Min32, which has no positive counterpart. Leading
    // zeros never mean octal: 0034 is 34.
    const Accepted Cases[] = {
        {u"0", 0},
        {u"34", 34},
        {u"   34", 34},
        {u"+34", 34},
        {u"-34", -34},
        {u" -34", -34},
        {u"-0", 0},
        {u"0034", 34},
        {u"2147483647", Max32},
        {u"-2147483648", Min32},
        {u"000000000002147483647", Max32},
        {u"$22", 34},
        {u"x22", 34},
        {u"X22", 34},
        {u"0x22", 34},
        {u"0X22", 34},
        {u"+$22", 34},
        {u"  -x22", -34},
        {u"$aBcDeF", 0xABCDEF},
        {u"$7FFFFFFF", Max32},
        {u"$80000000", Min32},
        {u"$FFFFFFFF", -1},
        {u"-$1", -1},
        {u"-$80000000", Min32},
        {u"-$FFFFFFFF", 1},
        {u"$0000000000FFFFFFFF", -1}, // leading zeros do not count towards the eight digits
        {u"0x0", 0},
        {u"$0000000000000", 0},
    };
    for (const Accepted& Case : Cases) {
        const String Text = Case.Text;
        SCOPED_TRACE(Utf8(Text));
        EXPECT_EQ(StrToInt(Text), Case.Value);
    }
}

TEST(StrToInt, RefusesEverythingElse)
{
    // The near misses fix the order of the parts: plain spaces in front only, then one sign, then
    // one prefix, then at least one digit. A sign after the prefix, as in $-1, is refused though
    // -$1 is accepted.
    const char16_t* const Cases[] = {
        u"",
        u" ",
        u"34 ",
        u"\t34",
        u"\u00A034", // no-break space
        u"\u300034", // ideographic space
        u"34\n",
        u"3 4",
        u"+",
        u"-",
        u"+-34",
        u"--34",
        u"- 34",
        u"2147483648",
        u"-2147483649",
        u"99999999999999999999999999",
        u"3.5",
        u"1,000",
        u"1.000",
        u"1e3",
        u"0b101",
        u"\u0663\u0664", // Arabic-Indic digits
        u"\uFF13\uFF14", // fullwidth digits
        u"$",
        u"x",
        u"0x",
        u"$G",
        u"0x1G",
        u"$-1",
        u"0x-1",
        u"x$1",
        u"00x1",
        u"$100000000", // nine significant hexadecimal digits
        u"$ 1",
        u"\uFF041", // fullwidth dollar sign
    };
    for (const char16_t* Case : Cases) {
        const String Text = Case;
        SCOPED_TRACE(Utf8(Text));
        std::int32_t Value = 7;
        EXPECT_FALSE(TryStrToInt(Text, Value));
        EXPECT_THROW(StrToInt(Text), EConvertError);
    }
    // A table entry is a bare pointer whose text ends at the first NUL, so an embedded NUL has to
    // be appended to a String instead.
    const String WithNul = String(u"34") + u'\0';
    EXPECT_THROW(StrToInt(WithNul), EConvertError);
}

TEST(StrToInt, MessageQuotesTheWholeTextAsTyped)
{
    const struct
    {
        const char16_t* Text;
        const char16_t* Message;
    } Cases[] = {
        {u"", u"'' is not a valid integer value"},
        {u"34 ", u"'34 ' is not a valid integer value"},
        {u"  it's %1 <b>", u"'  it's %1 <b>' is not a valid integer value"},
        {u"%s%s", u"'%s%s' is not a valid integer value"}, // typed text is never a format
        {u"Брывен", u"'Брывен' is not a valid integer value"},
    };
    for (const auto& Case : Cases) {
        const String Text = Case.Text;
        SCOPED_TRACE(Utf8(Text));
        try {
            StrToInt(Text);
            // Reached only when nothing was thrown; it records the failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "converted";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), Case.Message);
            EXPECT_EQ(E.what(), Utf8(E.Message()));
        }
    }
}

TEST(IntToStr, WritesPlainDecimal)
{
    EXPECT_EQ(IntToStr(std::int32_t{0}), u"0");
    EXPECT_EQ(IntToStr(Min32), u"-2147483648");
    EXPECT_EQ(IntToStr(Max32), u"2147483647");
    // 15 x 2147483647, which needs the 64-bit overload.
    EXPECT_EQ(IntToStr(std::int64_t{32212254705}), u"32212254705");
    // Negating this value before writing its digits would overflow, as 9223372036854775808 does
    // not fit in 64 signed bits.
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
}

TEST(Utf8, EncodesEveryCodePointAndMarksLoneSurrogates)
{
    EXPECT_EQ(Utf8(u"34 $x"), "34 $x");
    EXPECT_EQ(Utf8(u"Брывен"), "\xD0\x91\xD1\x80\xD1\x8B\xD0\xB2\xD0\xB5\xD0\xBD");
    EXPECT_EQ(Utf8(u"\u20AC"), "\xE2\x82\xAC");
    EXPECT_EQ(Utf8(u"😀"), "\xF0\x9F\x98\x80");
    // U+D83D and U+DE00 are the two halves of the emoji above; alone, each becomes U+FFFD, the
    // bytes EF BF BD.
    EXPECT_EQ(Utf8(std::u16string{u'a', char16_t(0xD83D)}), "a\xEF\xBF\xBD");
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the \xBD escape.
    EXPECT_EQ(Utf8(std::u16string{char16_t(0xDE00), u'b'}), "\xEF\xBF\xBD"
                                                            "b");
}

} // namespace
