// A dialog of the tests' own with every kind of control, registered in the
// test program's resources as "EveryControlBox", and what its procedure
// saw when OK ended it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace every_control {

enum Id {
    kTitle = 100,
    kNormal = 101,
    kMinimised = 102,
    kMaximised = 103,
    kConfirm = 104,
    kFolders = 105,
    kTypes = 106,
    kZoom = 107,
    kBrowse = 108,
    kPicture = 109,
};

struct Outcome {
    std::string title;
    int radio = 0;          // the checked radio button
    UINT confirm = 0;
    LRESULT folder = -1;
    LRESULT type = -1;
    int zoom = 0;
    std::vector<int> clicks;  // BN_CLICKED of the Browse button and others
};

// Registers the template and its icon with the program (once).
void register_resources();
INT_PTR CALLBACK proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the last OK saw; reset by each WM_INITDIALOG.
Outcome outcome();

constexpr const char* kCaption = "Every control";

} // namespace every_control
