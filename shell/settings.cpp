#include "shell/settings.h"

#include "shell/text_parse.h"

#include <cstdio>

LONG ReadIntSetting(LPCSTR section, LPCSTR key, LONG defaultValue, LPCSTR file)
{
    // A null section or key would make the profile call list names instead.
    if (!section || !key)
        return defaultValue;
    char text[31];
    if (GetPrivateProfileStringA(section, key, "", text, sizeof text, file) == 0)
        return defaultValue;
    LONG value;
    if (!ParseInt(text, &value))
        return defaultValue;
    return value;
}

BOOL WriteIntSetting(LPCSTR section, LPCSTR key, LONG value, LPCSTR file)
{
    char text[32];
    std::snprintf(text, sizeof text, "%i", int(value));
    return WritePrivateProfileStringA(section, key, text, file);
}
