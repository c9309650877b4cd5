// Integer settings in a private profile file: read strictly, written as
// signed decimal text.
#pragma once

#include <windows.h>

// The settings file, given without a directory so that it lies in the
// Windows directory.
constexpr const char* SettingsFile = "Quorvel.Ini";

// The key's value when it holds a valid decimal number (text after a blank
// is ignored), else the default; also the default when section or key is
// null, the key is absent or empty.
LONG ReadIntSetting(LPCSTR section, LPCSTR key, LONG defaultValue, LPCSTR file = SettingsFile);
// Writes the value as "%i" text; the profile function's result.
BOOL WriteIntSetting(LPCSTR section, LPCSTR key, LONG value, LPCSTR file = SettingsFile);
