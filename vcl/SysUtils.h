// SPDX-License-Identifier: MIT
// Run-time helpers: integer conversions and the exception classes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>

// Replaces each "%s" of Format, in order, with the next of Args; inserted texts are not
// scanned again.
QString Format(const QString& Format, const QStringList& Args);

class Exception : public std::exception
{
public:
    explicit Exception(const QString& Message);
    // The message is Format with Args in place; both are kept, so that a display can
    // shorten what was inserted without touching the fixed words.
    Exception(const QString& Format, const QStringList& Args);

    QString Message() const { return FMessage; }
    QString MessageFormat() const { return FFormat; }
    QStringList MessageArgs() const { return FArgs; }
    const char* what() const noexcept override { return FWhat.constData(); }

private:
    QString FFormat;
    QStringList FArgs;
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
