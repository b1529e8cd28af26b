// SPDX-License-Identifier: MIT
// SIGTERM, as a desktop session sends it at logout.
#pragma once

// Closes the windows instead, as the user would, so that the program ends the way it always
// does, with exit code 0.
void CloseWindowsOnTermination();
