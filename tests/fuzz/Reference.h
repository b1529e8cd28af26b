// SPDX-License-Identifier: MIT
// The integer grammar written a second way, as a regular expression and std::from_chars,
// to check the conversion against.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

inline std::optional<std::int32_t> ReferenceStrToInt(const std::string& Utf8)
{
    static const std::regex Grammar(" *([+-]?)(?:([0-9]+)|(?:\\$|x|X|0x|0X)([0-9A-Fa-f]+))");
    std::smatch Match;
    if (!std::regex_match(Utf8, Match, Grammar))
        return std::nullopt;
    const bool Negative = Match[1] == "-";

    if (Match[2].matched) {
        const std::string Digits = Match[2];
        std::uint64_t Magnitude = 0;
        const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Magnitude);
        if (Error != std::errc() || End != Digits.data() + Digits.size())
            return std::nullopt;
        if (Magnitude > (Negative ? 2147483648u : 2147483647u))
            return std::nullopt;
        const auto Signed = static_cast<std::int64_t>(Magnitude);
        return static_cast<std::int32_t>(Negative ? -Signed : Signed);
    }

    std::string Digits = Match[3];
    const std::size_t First = Digits.find_first_not_of('0');
    Digits.erase(0, First == std::string::npos ? Digits.size() : First);
    if (Digits.size() > 8)
        return std::nullopt;
    std::uint32_t Pattern = 0;
    std::from_chars(Digits.data(), Digits.data() + Digits.size(), Pattern, 16);
    return static_cast<std::int32_t>(Negative ? 0u - Pattern : Pattern);
}

// The fuzzer's bytes as text two ways: one character a byte, and UTF-16 code units in
// pairs of bytes, lone surrogates and all.
inline std::u16string FromLatin1(const std::uint8_t* Data, std::size_t Size)
{
    return std::u16string(Data, Data + Size);
}

inline std::u16string FromUtf16(const std::uint8_t* Data, std::size_t Size)
{
    std::u16string Text;
    for (std::size_t I = 0; I + 1 < Size; I += 2)
        Text += static_cast<char16_t>(Data[I] | Data[I + 1] << 8);
    return Text;
}

inline std::string ReferenceConvertMessage(const std::string& Utf8)
{
    return "'" + Utf8 + "' is not a valid integer value";
}
