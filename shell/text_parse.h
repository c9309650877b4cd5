// The strict number parsers and the caption unescaping.
#pragma once

#include <windows.h>

bool ParseInt(const char* text, LONG* value);
bool ParseHex(const char* text, LONG* value);
// Copies a caption for drawing, turning \n and \r into line breaks and
// dropping every other escape. The result is never longer than the source.
void UnescapeCaption(char* destination, const char* source);
