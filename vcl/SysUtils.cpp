// SPDX-License-Identifier: MIT
#include "SysUtils.h"

#include <iterator>

namespace {

// Formats messages, encodes UTF-16 as UTF-8 and converts integers to and from text. An Exception
// formats its message when constructed, but encodes the UTF-8 for what() only when first asked.
// TryStrToInt does all the parsing and reports failure by its result; StrToInt wraps it and throws
// EConvertError with the offending text. Both IntToStr overloads end in the 64-bit one.
constexpr std::uint64_t Int32Limit = std::uint64_t{1} << 31; // |most negative|

// ASCII digits only; other scripts' digits are refused.
bool isDecimalDigit(char16_t C)
{
    return C >= u'0' && C <= u'9';
}

// The digit's value from 0 to 15, u'b' giving 11, or -1 for any other character.
int hexDigitValue(char16_t C)
{
    if (isDecimalDigit(C))
        return C - u'0';
    if (C >= u'a' && C <= u'f')
        return C - u'a' + 10;
    if (C >= u'A' && C <= u'F')
        return C - u'A' + 10;
    return -1;
}

} // namespace

String Format(std::u16string_view Format, const std::vector<String>& Args)
{
    String Result;
    std::size_t Length = Format.size();
    for (const String& Arg : Args)
        Length += Arg.size();
    Result.reserve(Length);
    std::size_t Next = 0;
    std::size_t From = 0;
    // One pass from left to right, so a %s inside an argument is not expanded. A placeholder
    // without an argument stays as written: "%s: %s" with only "Form1" gives "Form1: %s". Surplus
    // arguments are ignored.
    for (std::size_t At; Next < Args.size() && (At = Format.find(u"%s", From)) != Format.npos;
         From = At + 2) {
        Result += Format.substr(From, At - From);
        Result += Args[Next++];
    }
    Result += Format.substr(From);
    return Result;
}

std::string Utf8(std::u16string_view Text)
{
    // Two passes, the length first: a pasted megabyte is encoded into one buffer, unchecked.
    const auto PairAt = [&](std::size_t I) {
        return IsHighSurrogate(Text[I]) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1]);
    };
    // This count must match what the second pass writes, byte for byte, because Put does not check
    // for the end of the buffer.
    std::size_t Length = 0;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        if (C < 0x80) {
            Length += 1;
        } else if (C < 0x800) {
            Length += 2;
        } else if (PairAt(I)) {
            Length += 4;
            ++I;
        } else {
            Length += 3; // a lone surrogate too: U+FFFD
        }
    }
    std::string Out(Length, '\0');
    char* P = Out.data();
    const auto Put = [&P](char32_t Byte) { *P++ = static_cast<char>(Byte); };
    for (std::size_t I = 0; I < Text.size(); ++I) {
        char32_t C = Text[I];
        if (C < 0x80) {
            Put(C);
            continue;
        }
        if (PairAt(I)) {
            // The lowest pair, D800 DC00, gives U+10000 and the highest, DBFF DFFF, gives
            // U+10FFFF, so four bytes always suffice.
            C = 0x10000 + ((C - 0xD800) << 10) + (Text[I + 1] - 0xDC00);
            ++I;
        } else if (IsHighSurrogate(Text[I]) || IsLowSurrogate(Text[I])) {
            C = 0xFFFD;
        }
        // The lead byte carries the top bits and the final Put outside the branches the last six:
        // U+00E9 becomes C3 A9, U+20AC becomes E2 82 AC.
        if (C < 0x800) {
            Put(0xC0 | C >> 6);
        } else if (C < 0x10000) {
            Put(0xE0 | C >> 12);
            Put(0x80 | (C >> 6 & 0x3F));
        } else {
            Put(0xF0 | C >> 18);
            Put(0x80 | (C >> 12 & 0x3F));
            Put(0x80 | (C >> 6 & 0x3F));
        }
        Put(0x80 | (C & 0x3F));
    }
    return Out;
}

// The message serves as a format without arguments, so any %s in it stays as it is.
Exception::Exception(const String& Message) : Exception(Message, {}) {}

// FMessage is built from FArgs, as Args has been moved from by then; FArgs must therefore be
// declared before FMessage.
Exception::Exception(const String& Format, std::vector<String> Args)
    : FFormat(Format), FArgs(std::move(Args)), FMessage(::Format(Format, FArgs)),
      FWhat(std::make_shared<TWhat>())
{}

const char* Exception::what() const noexcept
{
    if (!FWhat)
        return "Exception"; // moved from
    try {
        // Threads asking at once encode only once. If encoding throws, call_once leaves the flag
        // unset and a later call tries again.
        std::call_once(FWhat->Made, [this] { FWhat->Text = Utf8(FMessage); });
        return FWhat->Text.c_str();
    } catch (...) {
        return "Exception"; // no memory for the text
    }
}

// Accepts leading spaces, one sign, an optional hex prefix and then digits to the very end; a
// trailing space fails. Value is written only on success.
bool TryStrToInt(std::u16string_view S, std::int32_t& Value)
{
    auto P = S.begin();
    const auto End = S.end();

    while (P != End && *P == u' ')
        ++P;
    bool Negative = false;
    if (P != End && (*P == u'+' || *P == u'-')) {
        Negative = *P == u'-';
        ++P;
    }

    bool Hex = false;
    if (P != End && (*P == u'$' || *P == u'x' || *P == u'X')) {
        Hex = true;
        ++P;
    } else if (End - P >= 2 && P[0] == u'0' && (P[1] == u'x' || P[1] == u'X')) {
        Hex = true;
        P += 2;
    }
    // Nothing left to read: empty text, spaces alone, a bare sign or a bare prefix such as "$".
    if (P == End)
        return false;

    if (Hex) {
        std::uint32_t Pattern = 0;
        int Significant = 0;
        for (; P != End; ++P) {
            const int Digit = hexDigitValue(*P);
            if (Digit < 0)
                return false;
            // Leading zeros do not count towards the eight digits: $0000000012 is 18, while
            // $100000000 has nine and fails.
            if (Pattern != 0 || Digit != 0) {
                if (++Significant > 8)
                    return false;
            }
            Pattern = Pattern << 4 | static_cast<std::uint32_t>(Digit);
        }
        // The pattern is a 32-bit word: wrap-around on negation is the rule, not an accident.
        if (Negative)
            Pattern = 0u - Pattern;
        // $FFFFFFFF reads as -1, and so does -$1.
        Value = static_cast<std::int32_t>(Pattern);
        return true;
    }

    std::uint64_t Magnitude = 0;
    for (; P != End; ++P) {
        if (!isDecimalDigit(*P))
            return false;
        Magnitude = Magnitude * 10 + static_cast<std::uint64_t>(*P - u'0');
        // Checked after each digit, so Magnitude is at most 2^31 before the next multiplication
        // and cannot overflow 64 bits however long the text.
        if (Magnitude > Int32Limit)
            return false;
    }
    // 2147483648 is valid only with a minus sign.
    if (!Negative && Magnitude == Int32Limit)
        return false;
    const auto Signed = static_cast<std::int64_t>(Magnitude);
    Value = static_cast<std::int32_t>(Negative ? -Signed : Signed);
    return true;
}

std::int32_t StrToInt(std::u16string_view S)
{
    std::int32_t Value = 0;
    if (!TryStrToInt(S, Value)) {
        std::vector<String> Args; // built in place: a pasted megabyte is copied once, not twice
        Args.emplace_back(S);
        throw EConvertError(u"'%s' is not a valid integer value", std::move(Args));
    }
    return Value;
}

String IntToStr(std::int32_t Value)
{
    // The braces choose the 64-bit overload; passing Value as it is would call this function again
    // without end.
    return IntToStr(std::int64_t{Value});
}

String IntToStr(std::int64_t Value)
{
    // The magnitude in unsigned arithmetic: negating the most negative value would overflow.
    std::uint64_t Magnitude =
        Value < 0 ? 0u - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
    // Filled from the back. The longest result, -9223372036854775808, takes 20 units, and no
    // terminator is needed.
    char16_t Digits[21];
    char16_t* P = std::end(Digits);
    // The body runs at least once, so zero gives "0" rather than an empty string.
    do {
        *--P = static_cast<char16_t>(u'0' + Magnitude % 10);
        Magnitude /= 10;
    } while (Magnitude != 0);
    if (Value < 0)
        *--P = u'-';
    return String(P, std::end(Digits));
}
