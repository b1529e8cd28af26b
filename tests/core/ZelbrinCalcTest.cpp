// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Checks the line ZelbrinCalc returns for an amount and two unit costs, where one batch is 1 Cry
// and 15 S.Ore. The costs travel through the shared variables CryCost and OreCost and only the
// amount is an argument, so the tests go through Calc, which sets both first. The tables cover
// ordinary rounding, sums and results beyond 32 bits, and batch costs that must raise an
// exception.
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

struct Case
{
    std::int32_t Cry;
    std::int32_t Ore;
    std::int32_t Amount;
    const char16_t* Line;
};

// Both costs are written on every call and stay set afterwards, so no row depends on what an
// earlier one left behind. ZelbrinCalc is called on the class, so no form has to exist.
String Calc(std::int32_t Cry, std::int32_t Ore, std::int32_t Amount)
{
    CryCost = Cry;
    OreCost = Ore;
    return TForm1::ZelbrinCalc(Amount);
}

TEST(ZelbrinCalc, CountsWholeBatches)
{
    // The count is the amount divided by Cry + 15 x Ore, rounded down, and never below 0. With
    // costs 2 and 1 a batch costs 17, so 34 buys two and 33 only one. A negative unit cost is
    // allowed while the sum stays positive: -5 + 30 = 25, so 50 buys two.
    const Case Cases[] = {
        {2820, 275, 0, u"0 Cry, 0 S.Ore"},
        {2820, 275, 2820 + 15 * 275, u"1 Cry, 15 S.Ore"},
        {2820, 275, 2820 + 15 * 275 - 1, u"0 Cry, 0 S.Ore"},
        {2, 1, 34, u"2 Cry, 30 S.Ore"},
        {2, 1, 33, u"1 Cry, 15 S.Ore"},
        {2, 1, 16, u"0 Cry, 0 S.Ore"},
        {2, 1, 100, u"5 Cry, 75 S.Ore"},
        {2, 1, -34, u"0 Cry, 0 S.Ore"}, // rounding towards zero would say -2
        {2, 1, Min32, u"0 Cry, 0 S.Ore"},
        {-5, 2, 50, u"2 Cry, 30 S.Ore"},
        {0, 1, 45, u"3 Cry, 45 S.Ore"},
        {Max32, 0, Max32, u"1 Cry, 15 S.Ore"},
        {0, 143165576, Max32, u"1 Cry, 15 S.Ore"}, // batch cost 2147483640
        {7, 143165576, Max32, u"1 Cry, 15 S.Ore"}, // batch cost 2147483647, the largest that fits
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Cry << ' ' << C.Ore << ' ' << C.Amount);
        EXPECT_EQ(Calc(C.Cry, C.Ore, C.Amount), C.Line);
    }
}

TEST(ZelbrinCalc, BatchCostBeyond32BitsIsTakenExactly)
{
    // These sums need 64-bit arithmetic. For instance, 13958643712 cut to 32 bits is 1073741824,
    // which would wrongly give one batch for Max32.
    const Case Cases[] = {
        {8, 143165576, Max32, u"0 Cry, 0 S.Ore"}, // 2147483648 wraps to the most negative
        {0, 143165577, Max32, u"0 Cry, 0 S.Ore"}, // 15 x 143165577 = 2147483655
        {Max32, Max32, Max32, u"0 Cry, 0 S.Ore"}, // wraps to -16 in 32 bits
        {Max32, 1, Max32, u"0 Cry, 0 S.Ore"},
        {Min32, 1073741824, Max32, u"0 Cry, 0 S.Ore"},                     // 13958643712 in all
        {Min32 + 15, 143165577, Max32, u"97612893 Cry, 1464193395 S.Ore"}, // a part overflows, the sum is 22
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Cry << ' ' << C.Ore << ' ' << C.Amount);
        EXPECT_EQ(Calc(C.Cry, C.Ore, C.Amount), C.Line);
    }
}

TEST(ZelbrinCalc, OreFigureIsExactBeyond32Bits)
{
    // A batch cost of 1 gives the largest possible count, 2147483647, and 15 times that for the
    // ore.
    EXPECT_EQ(Calc(-14, 1, Max32), u"2147483647 Cry, 32212254705 S.Ore");
    EXPECT_EQ(Calc(1, 0, Max32), u"2147483647 Cry, 32212254705 S.Ore");
    EXPECT_EQ(Calc(-13, 1, Max32), u"1073741823 Cry, 16106127345 S.Ore");
    // The smallest count whose ore figure no longer fits in 32 bits: one batch fewer gives
    // 2147483640.
    EXPECT_EQ(Calc(1, 0, 143165577), u"143165577 Cry, 2147483655 S.Ore");
}

TEST(ZelbrinCalc, RefusesABatchCostOfZeroOrBelow)
{
    // The message must quote the exact 64-bit cost: 16 x Min32 is -34359738368, which would wrap
    // to 0 in 32 bits.
    const struct
    {
        std::int32_t Cry;
        std::int32_t Ore;
        const char16_t* Message;
    } Cases[] = {
        {0, 0, u"The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not 0"},
        {15, -1, u"The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not 0"},
        {-16, 1, u"The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not -1"},
        {2820, -275, u"The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not -1305"},
        {Min32, Min32, u"The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not -34359738368"},
        {Max32, -143165577, u"The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not -8"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Cry << ' ' << C.Ore);
        // The cost is refused whatever the amount, even for zero or negative amounts that would
        // otherwise give a line of zeros.
        for (const std::int32_t Amount : {0, 100, Max32, Min32}) {
            try {
                Calc(C.Cry, C.Ore, Amount);
                ADD_FAILURE() << "no exception for amount " << Amount;
            } catch (const Exception& E) {
                EXPECT_EQ(E.Message(), C.Message);
            }
        }
    }
}

} // namespace
