// SPDX-License-Identifier: MIT
// Qt's start without a display to open: Qt aborts there, with advice to reinstall.
#pragma once

#include <QApplication>

#include <memory>

// Starts Qt; where it finds no display it can open, prints one line that names what is
// missing and ends the process with exit code 1. Qt's own messages of the start, and what
// the libraries under it write to stderr meanwhile, are held back until it is known whether
// they are needed.
std::unique_ptr<QApplication> OpenQApplication(int& Argc, char** Argv);
