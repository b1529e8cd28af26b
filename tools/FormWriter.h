// SPDX-License-Identifier: MIT
// The form as data for the core: the C++ its form class loads, and a table of its facts for the
// tests and scripts to read.
#pragma once

#include "FormReader.h"

// The description, Source being the .ui file's name and Header the form class's.
QString Cpp(const Form& F, const QString& Source, const QString& Header);
// The facts table: a row for the form, then one for each control.
QString Facts(const Form& F);
