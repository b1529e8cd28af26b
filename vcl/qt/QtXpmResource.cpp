// SPDX-License-Identifier: MIT
#include "QtXpmResource.h"

#include <QFile>

#include <vector>

// Collects the quoted strings of an XPM source and has QImage parse them; a file that does not
// open, or holds no complete string, gives a null image.
QImage ReadXpmResource(const QString& Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    const QByteArray Source = File.readAll();
    QList<QByteArray> Strings;
    for (qsizetype Open = Source.indexOf('"'); Open >= 0;) {
        const qsizetype Close = Source.indexOf('"', Open + 1);
        if (Close < 0)
            break;
        Strings.append(Source.mid(Open + 1, Close - Open - 1));
        // Going on after the closing quote keeps the quotes paired: "a", "b" gives a and b, not
        // the comma between.
        Open = Source.indexOf('"', Close + 1);
    }
    if (Strings.isEmpty())
        return {};
    std::vector<const char*> Lines;
    // The pointers lead into Strings, which must stay unchanged until QImage has read them.
    for (const QByteArray& String : Strings)
        Lines.push_back(String.constData());
    Lines.push_back(nullptr);
    return QImage(Lines.data());
}
