// SPDX-License-Identifier: MIT
// The accessibility annotations the back-end sets and the Windows test driver reads back, in
// one place. Defined here, as oleacc.h declares them, so that no import library is needed;
// mingw-w64 declares no UI Automation's LiveSetting at all.
#pragma once

#include <windows.h>

// The annotation service and its interface (CLSID_AccPropServices, IID_IAccPropServices).
constexpr GUID AccPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID AccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

// PROPID_ACC_NAME and PROPID_ACC_DESCRIPTION: what a screen reader calls a control, and what
// it adds about how to use it.
constexpr GUID AccNameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
constexpr GUID AccDescriptionProperty = {
    0x4d48dfe4, 0xbd3f, 0x491f, {0xa6, 0x48, 0x49, 0x2d, 0x6f, 0x20, 0xc5, 0x88}};

// UI Automation's LiveSetting (LiveSetting_Property_GUID), and its value Polite: screen
// readers read a live region's changes as they come, where a name change of a static without
// the focus goes unheard.
constexpr GUID LiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG LiveSettingPolite = 1;

// Of Windows 8 and 10: the Windows 7 headers leave it out, and older systems ignore it.
constexpr DWORD EventObjectLiveRegionChanged = 0x8019;
