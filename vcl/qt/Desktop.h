// SPDX-License-Identifier: MIT
// What the Qt back-end needs of the desktop beneath Qt.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

// Qt asks X11 window managers for a resizable frame whatever the size limits; this asks
// for a dialog frame that offers moving and closing only. Elsewhere it does nothing.
void SetDialogFrameHints(QWidget* Window);

// Reads an icon kept as XPM source. QImageReader would find the format too, but it loads
// every image format plugin on the way, which costs start-up several milliseconds.
QImage ReadXpmResource(const QString& Path);

// A desktop session ends its programs with SIGTERM; this closes the windows instead, as
// the user would, so that the program ends the way it always does, with exit code 0.
void CloseWindowsOnTermination();
