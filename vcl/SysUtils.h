// SPDX-License-Identifier: MIT
// Run-time helpers: text, integer conversions and the exception classes.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// UTF-16, as both Qt and the Windows API keep text; each back-end converts at its edge.
using String = std::u16string;

// Replaces each "%s" of Format, in order, with the next of Args; inserted texts are not
// scanned again.
String Format(std::u16string_view Format, const std::vector<String>& Args);

inline bool IsHighSurrogate(char16_t C)
{
    return C >= 0xD800 && C <= 0xDBFF;
}

inline bool IsLowSurrogate(char16_t C)
{
    return C >= 0xDC00 && C <= 0xDFFF;
}

// UTF-8 for byte-oriented channels (what(), a terminal); a lone surrogate becomes U+FFFD.
std::string Utf8(std::u16string_view Text);

class Exception : public std::exception
{
public:
    explicit Exception(const String& Message);
    // The message is Format with Args in place; both are kept, so that a display can
    // shorten what was inserted without touching the fixed words.
    Exception(const String& Format, std::vector<String> Args);

    const String& Message() const { return FMessage; }
    const String& MessageFormat() const { return FFormat; }
    const std::vector<String>& MessageArgs() const { return FArgs; }
    // The message in UTF-8, made on the first call: a message that holds a pasted megabyte
    // costs nothing more unless something asks for it.
    const char* what() const noexcept override;

private:
    struct TWhat
    {
        std::once_flag Made;
        std::string Text;
    };

    String FFormat;
    std::vector<String> FArgs;
    String FMessage;
    // Shared by copies, which hold the same message.
    std::shared_ptr<TWhat> FWhat;
};

class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// Leading spaces, an optional sign, then decimal digits within the 32-bit range or a
// hexadecimal pattern of up to eight significant digits after "$", "x", "X", "0x" or "0X".
bool TryStrToInt(std::u16string_view S, std::int32_t& Value);

// As TryStrToInt; raises EConvertError naming the whole text.
std::int32_t StrToInt(std::u16string_view S);

String IntToStr(std::int32_t Value);
String IntToStr(std::int64_t Value);
