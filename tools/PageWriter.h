// SPDX-License-Identifier: MIT
// The page writer, the form compiler's third writer (built for the build machine): the form
// as the page shows it before its program arrives, which the web back-end then adopts by id.
// The elements are an HTML fragment; where each goes and how it looks are rules in the
// page's style, since the page's policy refuses style attributes.
#pragma once

#include "FormReader.h"

// The form's elements, in reading order.
QString Fragment(const Form& F);

// The page's whole style: the sheet (the look every control of a kind shares), each @Name@ in it
// replaced by the value of that name in Look.h, then the form's own rules. A name it does not
// know is refused, with SheetPath and the line.
QString Style(const Form& F, const QString& Sheet, const QString& SheetPath);

// What the page's files take from the form besides its elements, as a CMake script that sets
// caption (the form's caption) and background (its colour).
QString PageValues(const Form& F);
