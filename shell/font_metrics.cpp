/*
 * Fills the shared globals for the caption font, wait cursor, screen measures and icon spacing
 * from the settings file and the system. LoadFontAndMetrics must run before the desktop surface is
 * created, which takes its size from here; FreeCaptionFont is its counterpart at tear-down.
 */
#include "shell/font_metrics.h"

#include "shell/settings.h"

HFONT CaptionFont = nullptr;
HCURSOR WaitCursor = nullptr;
LONG ScreenWidth = 0;
LONG ScreenHeight = 0;
LONG EighthInchX = 0;
LONG EighthInchY = 0;
LONG XSpace = 0;
LONG YSpace = 0;

namespace {

// The spacing key's value, or its default written back when the key is
// missing, holds -1 or is not a number.
LONG ReadSpacing(LPCSTR key, LONG defaultValue)
{
    // Here -1 stands for "no usable value", so a spacing of -1 cannot be stored.
    LONG value = ReadIntSetting("QuorMenu", key, -1);
    if (value == -1) {
        WriteIntSetting("QuorMenu", key, defaultValue);
        value = defaultValue;
    }
    return value;
}

} // namespace

BOOL LoadFontAndMetrics()
{
    char face[256];
    GetPrivateProfileStringA("QuorFont", "FontFace", "Helv", face, sizeof face, SettingsFile);
    BYTE pitch = BYTE(GetPrivateProfileIntA("QuorFont", "FontPitch", 50, SettingsFile));
    BYTE underline = BYTE(GetPrivateProfileIntA("QuorFont", "FontULine", 0, SettingsFile));
    BYTE strikeOut = BYTE(GetPrivateProfileIntA("QuorFont", "FontStrike", 0, SettingsFile));
    BYTE italic = BYTE(GetPrivateProfileIntA("QuorFont", "FontItalic", 0, SettingsFile));
    int weight = int(GetPrivateProfileIntA("QuorFont", "FontWeight", 400, SettingsFile));
    int size = int(GetPrivateProfileIntA("QuorFont", "FontSize", 13, SettingsFile));

    // A positive size asks for the height of the character cell, not of the characters alone.
    CaptionFont = CreateFontA(size, 0, 0, 0, weight, italic, underline, strikeOut, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, face);
    if (!CaptionFont)
        CaptionFont = HFONT(GetStockObject(ANSI_VAR_FONT));

    WaitCursor = LoadCursorA(nullptr, IDC_WAIT);

    HDC screen = GetDC(nullptr);
    ScreenWidth = GetDeviceCaps(screen, HORZRES);
    ScreenHeight = GetDeviceCaps(screen, VERTRES);
    // Pixels per inch divided by eight, rounded down: 96 gives 12.
    EighthInchX = GetDeviceCaps(screen, LOGPIXELSX) / 8;
    EighthInchY = GetDeviceCaps(screen, LOGPIXELSY) / 8;
    ReleaseDC(nullptr, screen);

    XSpace = ReadSpacing("XSpace", 80);
    YSpace = ReadSpacing("YSpace", 64);
    return TRUE;
}

void FreeCaptionFont()
{
    if (CaptionFont && CaptionFont != HFONT(GetStockObject(ANSI_VAR_FONT)))
        DeleteObject(CaptionFont);
    // Makes a second call do nothing.
    CaptionFont = nullptr;
}
