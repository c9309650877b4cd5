// The desktop surface: the program's main window, covering the screen at
// the bottom of the stack, and the start-up and tear-down of the shell.
#pragma once

#include <windows.h>

// The program's instance, kept at start-up; every subsystem loads its
// resources and creates its windows with it.
extern HINSTANCE hInst;

// Sent or posted to the desktop surface: lParam is a heap AppEntry (new)
// whose IconRect left and top hold the wanted place; the surface owns it.
constexpr UINT WM_ADDENTRY = WM_USER;
// Posted to the desktop surface to end the program. The platform sends
// message 126 itself on a display change, so a private number is used.
constexpr UINT WM_CLOSEREQUEST = WM_APP + 126;

constexpr const char* DesktopClassName = "QuorMainWClass";

// The identifier of the desktop surface's one-second timer.
extern UINT_PTR DesktopTimer;

// Runs start-up (the single-instance test included), the message loop and
// tear-down; the program's exit code.
int QuorvelMain(HINSTANCE instance);

// The start-up sequence after the single-instance test: font and metrics,
// the desktop surface with its timer and drops, then the subsystems. False
// when the program cannot run (the reason has been shown).
bool StartQuorvel(HINSTANCE instance);

// Registers "QuorMainWClass" and creates the desktop surface (hidden),
// keeping it in DesktopSurface; false after showing why it failed.
bool CreateDesktopSurface(HINSTANCE instance);
LRESULT CALLBACK DesktopWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Releases the subsystems in the reverse order of start-up and ends the
// message loop; only the first call does anything.
void TearDownQuorvel();

// Tells a click from a drag after WM_LBUTTONDOWN at x, y (client
// coordinates of the window): true for a drag, with the capture still held
// by the window; false for a click, with the capture released.
bool DetectDrag(HWND window, int x, int y);
