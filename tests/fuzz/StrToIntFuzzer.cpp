// SPDX-License-Identifier: MIT
#include "Reference.h"
#include "SysUtils.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* What, const QString& Text)
{
    std::fprintf(stderr, "%s for '%s'\n", What, Text.toUtf8().constData());
    std::abort();
}

void Check(const QString& Text)
{
    const std::string Utf8 = Text.toStdString();
    const std::optional<std::int32_t> Expected = ReferenceStrToInt(Utf8);
    try {
        const std::int32_t Value = StrToInt(Text);
        if (!Expected)
            Fail("accepted a text outside the grammar", Text);
        if (Value != *Expected)
            Fail("wrong value", Text);
    } catch (const EConvertError& E) {
        if (Expected)
            Fail("refused a text of the grammar", Text);
        if (E.Message().toStdString() != ReferenceConvertMessage(Utf8))
            Fail("wrong message", Text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const auto* Bytes = reinterpret_cast<const char*>(Data);
    const auto Length = static_cast<qsizetype>(Size);
    Check(QString::fromUtf8(Bytes, Length));
    Check(QString::fromLatin1(Bytes, Length));
    return 0;
}
