// SPDX-License-Identifier: MIT
#include "Reference.h"
#include "SysUtils.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* What, const String& Text)
{
    std::fprintf(stderr, "%s for '%s'\n", What, Utf8(Text).c_str());
    std::abort();
}

// StrToInt and the reference must agree on whether a text is accepted, on its value and on the
// message: "$10" must give 16, and "12a" must be refused.
void Check(const String& Text)
{
    const std::string Utf8Text = Utf8(Text);
    const std::optional<std::int32_t> Expected = ReferenceStrToInt(Utf8Text);
    try {
        const std::int32_t Value = StrToInt(Text);
        if (!Expected)
            Fail("accepted a text outside the grammar", Text);
        if (Value != *Expected)
            Fail("wrong value", Text);
    } catch (const EConvertError& E) {
        if (Expected)
            Fail("refused a text of the grammar", Text);
        if (Utf8(E.Message()) != ReferenceConvertMessage(Utf8Text))
            Fail("wrong message", Text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    // The same bytes make two texts: 31 00 is "1" and a null character here, but "1" alone as
    // UTF-16.
    Check(FromLatin1(Data, Size));
    Check(FromUtf16(Data, Size));
    return 0;
}
