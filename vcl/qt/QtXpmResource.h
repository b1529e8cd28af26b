// SPDX-License-Identifier: MIT
// The program's icon, kept as XPM source.
#pragma once

#include <QImage>
#include <QString>

// QImageReader would find the format too, but it loads every image format plugin on the way,
// which costs start-up several milliseconds.
QImage ReadXpmResource(const QString& Path);
