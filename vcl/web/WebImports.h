// SPDX-License-Identifier: MIT
// What the program takes from the page's scripts (WebWidgetSet.js and the files beside it).
// An element is known by a number (0 for none); a text goes as UTF-16 code units and their
// count, so that whatever was typed, lone surrogates included, comes back as it was. An
// element that reports to the core holds its peer's address, which the page hands back
// (WebExports.h).
#pragma once

extern "C" {
// The page's elements, each adopted by its name: 0 where the page was built without it.
// WebForms.js
int brywen_window(const char16_t* Name, int NameLength, const char16_t* Caption, int CaptionLength, int Width,
                  int Height, void* Form);
void brywen_tab_order(int Window, const int* Elements, int Count);
void brywen_focus(int Element);
void brywen_show(int Window);
// WebStdCtrls.js
int brywen_edit(const char16_t* Name, int NameLength, void* Peer);
void brywen_select_all(int Element);
int brywen_label(const char16_t* Name, int NameLength, bool Live);
void brywen_announce(int Element);
// WebButtons.js
int brywen_speed_button(const char16_t* Name, int NameLength, void* Peer);
void brywen_set_down(int Element, bool Down);
// WebWidgetSet.js: any element's text, description and end; Post.
void brywen_describe(int Element, const char16_t* AccessibleName, int AccessibleNameLength,
                     const char16_t* Description, int DescriptionLength);
void brywen_set_text(int Element, const char16_t* Text, int Length);
int brywen_text_length(int Element);
void brywen_copy_text(int Element, char16_t* Out);
void brywen_destroy(int Element);
void brywen_post();
// WebErrorBox.js
void brywen_box_coming();
int brywen_box_text_width(const char16_t* Text, int Length);
int brywen_box_screen_width();
bool brywen_box_spans_screen();
void brywen_show_box(const char16_t* Caption, int CaptionLength, const char16_t* Text, int Length,
                     int LineWidth);
}
