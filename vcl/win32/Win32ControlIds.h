// SPDX-License-Identifier: MIT
// Each control's window has the ID FirstControlId + its index in the form description: the
// one rule by which the back-end numbers the controls and the Windows test driver finds them.
#pragma once

constexpr int FirstControlId = 100;
