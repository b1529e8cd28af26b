// SPDX-License-Identifier: MIT
// What is drawn or said alike by the core and by the build tools, which are built for the build
// machine and read this header too (the form compiler's page writer puts these values into the
// page's style, the icon tool paints with them): standard C++ and no other header of the core.
#pragma once

#include <string_view>

// The button face, where the colour is fixed rather than the system's: the page's form and its
// button, the web-app icon's background and the manifest's.
inline constexpr std::string_view ButtonFaceColour = "#f0f0f0";

// The widest an error box's line may run at 96 pixels per inch (a CSS pixel on the page).
inline constexpr int BoxLineWidthAt96 = 400;

// The fonts the page falls back on after the form's own: Liberation Sans has the metrics of
// Windows' dialog fonts, and Debian ships it.
inline constexpr std::string_view FallbackFonts = "\"Liberation Sans\", Arial, Helvetica, sans-serif";
// The error box's font on the page, before the fallbacks: Windows' message font.
inline constexpr std::string_view BoxFont = "\"Segoe UI\"";
