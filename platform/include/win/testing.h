// What the window system offers tests: the headless screen, injected input,
// running until idle, pixels and screenshots.
#pragma once

#include "win/types.h"
#include "win/user.h"
#include "win/gdi.h"

// The modifiers of QuorTestKeyPress (the values of the hot-key modifiers).
#ifndef MOD_ALT
#define MOD_ALT 0x0001
#endif
#ifndef MOD_CONTROL
#define MOD_CONTROL 0x0002
#endif
#ifndef MOD_SHIFT
#define MOD_SHIFT 0x0004
#endif

#define QUOR_TEST_LEFT 0
#define QUOR_TEST_RIGHT 1
#define QUOR_TEST_MIDDLE 2

// Chooses a headless screen of the given size (0, 0: 1024 by 768). Call it
// before the first window is created.
QAPI void QuorTestUseHeadless(int width, int height);

// Injected input: it reaches the window system as the display's events, in
// order, with the time of the input clock. Each returns FALSE when the
// display is not the headless one.
QAPI BOOL QuorTestMouseMove(int x, int y);
QAPI BOOL QuorTestMouseButton(int button, BOOL down);
// A move to x, y, then a press and a release of the button.
QAPI BOOL QuorTestClick(int x, int y, int button);
QAPI BOOL QuorTestKey(UINT virtualKey, BOOL down);
// A key of the numeric pad with Num Lock off: VK_HOME, VK_UP ... VK_INSERT,
// VK_DELETE, VK_CLEAR, VK_RETURN (its Enter) and the digits and operators.
QAPI BOOL QuorTestPadKey(UINT virtualKey, BOOL down);
// The key pressed and released with the MOD_ modifiers held around it.
QAPI BOOL QuorTestKeyPress(UINT virtualKey, UINT modifiers);
// Types ASCII text with the US layout (Shift where a character needs it).
QAPI BOOL QuorTestType(LPCSTR text);
QAPI BOOL QuorTestDropFiles(int x, int y, const LPCSTR* paths, UINT count);
// Moves the input clock on, as if the time had passed between two events.
QAPI BOOL QuorTestAdvanceTime(DWORD milliseconds);

// Takes and dispatches the calling thread's messages until no thread of the
// program has anything to do; FALSE when that did not happen within a few
// seconds.
QAPI BOOL QuorTestRunUntilIdle(void);

// The composed screen: a pixel (CLR_INVALID outside the screen) or all of it
// as a PNG file.
#ifndef CLR_INVALID
#define CLR_INVALID 0xFFFFFFFF
#endif
QAPI COLORREF QuorTestGetPixel(int x, int y);
QAPI BOOL QuorTestSaveScreen(LPCSTR path);

// How many times the display was asked to ring its bell (MessageBeep).
QAPI UINT QuorTestBellCount(void);

// One line per window, children indented under their parent, topmost
// first: handle, class, text, screen rectangle, visibility, and for check
// boxes and radio buttons the check state ("checked", "unchecked",
// "indeterminate", as BM_GETCHECK gives it). Copies what fits
// (zero-terminated) and returns the length of the whole dump.
QAPI int QuorTestDumpWindows(LPSTR buffer, int size);
