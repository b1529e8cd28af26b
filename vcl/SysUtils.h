// SPDX-License-Identifier: MIT
// Run-time helpers: integer conversions and the exception classes.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(const QString& Message);

    QString Message() const { return FMessage; }
    const char* what() const noexcept override { return FWhat.constData(); }

private:
    QString FMessage;
    QByteArray FWhat;
};

class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// Leading spaces, an optional sign, then decimal digits within the 32-bit range or a
// hexadecimal pattern of up to eight significant digits after "$", "x", "X", "0x" or "0X".
bool TryStrToInt(const QString& S, std::int32_t& Value);

// As TryStrToInt; raises EConvertError naming the whole text.
std::int32_t StrToInt(const QString& S);

QString IntToStr(std::int32_t Value);
QString IntToStr(std::int64_t Value);
