// SPDX-License-Identifier: MIT
// What Qt 6.4's AT-SPI bridge gets wrong or cannot say for our peers, mended where Qt lets a
// program in: its accessibility factories and its update handler.
#pragma once

class QWidget;

// Installs, once, the interfaces and the event order below for the whole application.
void InstallQtAccessibility();

// While one lives, the selection and caret changes of Field are not told: the focus is
// moving, and a screen reader reads the field whole when it arrives (Qt tells the focus only
// after the field's focus-in, so its selection would be spoken first, and the field left
// would be heard losing its selection).
class TQtFocusMove
{
public:
    explicit TQtFocusMove(const QWidget* Field);
    ~TQtFocusMove();
    TQtFocusMove(const TQtFocusMove&) = delete;
    TQtFocusMove& operator=(const TQtFocusMove&) = delete;

private:
    const QWidget* FOuter;
};

// Makes Label a live one: a status bar holding a notification.
void MakeQtLabelLive(QWidget& Label);
// Tells a live label's text: a screen reader hears it once each time, the same text again
// included, wherever the focus is.
void AnnounceQtLabel(QWidget& Label, const class QString& Text);
