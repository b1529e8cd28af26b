// SPDX-License-Identifier: MIT
#include "QtControls.h"

// Copies text between the core's UTF-16 strings and Qt's.
QString ToQString(const String& Text)
{
    return QString::fromStdU16String(Text);
}

String FromQString(const QString& Text)
{
    return Text.toStdU16String();
}
