// SPDX-License-Identifier: MIT
#include "SysUtils.h"

namespace {

constexpr std::uint64_t Int32Limit = std::uint64_t{1} << 31; // |most negative|

bool isDecimalDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

int hexDigitValue(QChar C)
{
    if (isDecimalDigit(C))
        return C.unicode() - u'0';
    if (C >= u'a' && C <= u'f')
        return C.unicode() - u'a' + 10;
    if (C >= u'A' && C <= u'F')
        return C.unicode() - u'A' + 10;
    return -1;
}

} // namespace

QString Format(const QString& Format, const QStringList& Args)
{
    QString Result;
    qsizetype Next = 0;
    qsizetype From = 0;
    for (qsizetype At; Next < Args.size() && (At = Format.indexOf(u"%s", From)) >= 0; From = At + 2) {
        Result += QStringView(Format).sliced(From, At - From);
        Result += Args[Next++];
    }
    Result += QStringView(Format).sliced(From);
    return Result;
}

Exception::Exception(const QString& Message) : Exception(Message, {}) {}

Exception::Exception(const QString& Format, const QStringList& Args)
    : FFormat(Format), FArgs(Args), FMessage(::Format(Format, Args)), FWhat(FMessage.toUtf8())
{}

bool TryStrToInt(const QString& S, std::int32_t& Value)
{
    const QChar* P = S.constData();
    const QChar* const End = P + S.size();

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
    if (P == End)
        return false;

    if (Hex) {
        std::uint32_t Pattern = 0;
        int Significant = 0;
        for (; P != End; ++P) {
            const int Digit = hexDigitValue(*P);
            if (Digit < 0)
                return false;
            if (Pattern != 0 || Digit != 0) {
                if (++Significant > 8)
                    return false;
            }
            Pattern = Pattern << 4 | static_cast<std::uint32_t>(Digit);
        }
        // The pattern is a 32-bit word: wrap-around on negation is the rule, not an accident.
        if (Negative)
            Pattern = 0u - Pattern;
        Value = static_cast<std::int32_t>(Pattern);
        return true;
    }

    std::uint64_t Magnitude = 0;
    for (; P != End; ++P) {
        if (!isDecimalDigit(*P))
            return false;
        Magnitude = Magnitude * 10 + static_cast<std::uint64_t>(P->unicode() - u'0');
        if (Magnitude > Int32Limit)
            return false;
    }
    if (!Negative && Magnitude == Int32Limit)
        return false;
    const auto Signed = static_cast<std::int64_t>(Magnitude);
    Value = static_cast<std::int32_t>(Negative ? -Signed : Signed);
    return true;
}

std::int32_t StrToInt(const QString& S)
{
    std::int32_t Value = 0;
    if (!TryStrToInt(S, Value))
        throw EConvertError(QStringLiteral("'%s' is not a valid integer value"), {S});
    return Value;
}

QString IntToStr(std::int32_t Value)
{
    return QString::number(Value);
}

QString IntToStr(std::int64_t Value)
{
    return QString::number(static_cast<qlonglong>(Value));
}
