// SPDX-License-Identifier: MIT
// Character tables too long to write by hand, generated from Unicode's database.
#pragma once

#include <cstddef>

struct TCodeRange
{
    char32_t First;
    char32_t Last;
};

// Every combining mark (general categories Mn, Mc and Me), as ranges in ascending order.
extern const TCodeRange CombiningMarks[];
extern const std::size_t CombiningMarkCount;
