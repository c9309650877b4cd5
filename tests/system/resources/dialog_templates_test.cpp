// The program's dialog templates, created as the dialogs will be: the
// dialog's own frame and size, and for a sample of controls their class,
// place and style.
#include "resources/quordlg.h"
#include "resources/resources.h"
#include "shell/font_metrics.h"

#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Answering FALSE to each message leaves the defaults to the dialog manager, so the tests see what
// the template itself made, with no start-up code filling or moving controls.
INT_PTR CALLBACK plain_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// A control of the template: by identifier, or for IDC_STATIC by its text.
struct Control {
    int id;
    // For IDC_STATIC this has to be unique among the dialog's children: find compares every
    // child's text, whatever its identifier, and takes the first match.
    const char* text;
    const char* className;
    // In dialog units, not pixels. The right and bottom members hold a size instead of an edge:
    // {42, 4, 154, 12} starts at x 42 and ends at 42 + 154 = 196.
    RECT units; // x, y, width, height
    // WS_BORDER is compared as well, but by its effect. Other window bits, such as WS_VISIBLE, are
    // not compared.
    DWORD style; // the type bits and WS_GROUP / WS_TABSTOP, exactly
};

// The name finds the resource. The size is that of the client area in dialog units, without frame
// and caption.
struct Template {
    const char* name;
    const char* caption;
    SIZE units;
};

class DialogTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        QuorTestUseHeadless(1024, 768);
        // The templates are registered under the same module handle that open passes, so the names
        // can be found. A fatal failure here makes the framework skip the test body.
        ASSERT_TRUE(RegisterQuorvelResources(GetModuleHandleA(nullptr)));
        LoadFontAndMetrics();
    }

    // Makes a modeless dialog, which needs no message loop but must be destroyed by the caller.
    // ASSERT macros only work in functions returning void, so this one records the failure and
    // hands back null; each caller asserts again before using the handle.
    HWND open(const Template& t)
    {
        HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), t.name, nullptr, plain_proc, 0);
        EXPECT_NE(dialog, nullptr) << t.name;
        return dialog;
    }

    static HWND find(HWND dialog, const Control& c)
    {
        if (c.id != IDC_STATIC)
            return GetDlgItem(dialog, c.id);
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // Holds 63 characters and the terminator. A longer label would be cut and so never
            // match.
            char text[64] = {};
            GetWindowTextA(child, text, sizeof text);
            if (std::string(text) == c.text)
                return child;
        }
        return nullptr;
    }

    // The dialog's frame, caption and client size, then the controls.
    static void check(HWND dialog, const Template& t, const Control* controls, size_t count)
    {
        // The cast keeps the comparisons unsigned, because WS_POPUP is the top bit and
        // GetWindowLongA returns a signed value.
        DWORD style = DWORD(GetWindowLongA(dialog, GWL_STYLE));
        EXPECT_EQ(style & WS_POPUP, DWORD(WS_POPUP));
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the masked value is compared with
        // the whole constant; a test for nonzero would accept a bare border.
        EXPECT_EQ(style & WS_CAPTION, DWORD(WS_CAPTION));
        EXPECT_EQ(style & DS_MODALFRAME, DWORD(DS_MODALFRAME));
        EXPECT_EQ(style & WS_SYSMENU, 0u);
        char caption[64] = {};
        GetWindowTextA(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, t.caption);

        // With left and top at zero, the mapped right and bottom are the width and height in
        // pixels for the dialog's font. They compare directly with the client rectangle, which
        // also starts at 0, 0.
        RECT size = {0, 0, t.units.cx, t.units.cy};
        ASSERT_TRUE(MapDialogRect(dialog, &size));
        RECT client {};
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, size.right) << t.name;
        EXPECT_EQ(client.bottom, size.bottom) << t.name;

        for (size_t i = 0; i < count; ++i) {
            const Control& c = controls[i];
            SCOPED_TRACE(std::string(t.name) + " control " + std::to_string(c.id) + " " + c.text);
            HWND control = find(dialog, c);
            // A missing control ends this function only. The remaining controls go unchecked, but
            // the caller still goes on to destroy the dialog.
            ASSERT_NE(control, nullptr);
            char className[32] = {};
            GetClassNameA(control, className, sizeof className);
            // Window class names do not depend on case, so neither does the comparison.
            EXPECT_STRCASEEQ(className, c.className);
            // An IDC_STATIC control was found by its text, so comparing that again would prove
            // nothing.
            if (c.id != IDC_STATIC) {
                char text[64] = {};
                GetWindowTextA(control, text, sizeof text);
                EXPECT_STREQ(text, c.text);
            }

            // Place and size map separately, as the dialog manager maps them.
            RECT expected = c.units;
            MapDialogRect(dialog, &expected);
            RECT rect {};
            GetWindowRect(control, &rect);
            // GetWindowRect answers in screen coordinates, while the template counts from the
            // dialog's client corner. The rectangle is passed as two points so that both corners
            // move together.
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
            EXPECT_EQ(rect.left, expected.left);
            EXPECT_EQ(rect.top, expected.top);
            EXPECT_EQ(rect.right - rect.left, expected.right);
            EXPECT_EQ(rect.bottom - rect.top, expected.bottom);

            DWORD controlStyle = DWORD(GetWindowLongA(control, GWL_STYLE));
            // The low 16 bits belong to the control's class (BS_, ES_, SS_ or SBS_ values).
            // Comparing them whole catches an extra bit as well as a missing one.
            EXPECT_EQ(controlStyle & 0xFFFF, c.style & 0xFFFF);
            EXPECT_EQ(controlStyle & (WS_GROUP | WS_TABSTOP), c.style & (WS_GROUP | WS_TABSTOP));
            // In a dialog a border comes out as the sunken client edge.
            bool bordered = (controlStyle & WS_BORDER) || (GetWindowLongA(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
            EXPECT_EQ(bordered, (c.style & WS_BORDER) != 0);
        }
    }

private:
    // Built with the fixture, hence before SetUp loads the font and metrics, and destroyed after
    // the test body has ended.
    TempWindowsDir m_windows;
};

constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

TEST_F(DialogTemplates, ConfAppBox)
{
    const Template t = {"ConfAppBox", "Configure", {200, 154}};
    // WS_GROUP shows where the radio groups lie: Normal opens one, Hidden belongs to it by
    // carrying no such bit, and Auto run opens the next, which ends it. Texts are compared with
    // case, so DELETE here differs from the folder dialog's Delete.
    const Control controls[] = {
        {IDC_CONF_TITLE, "", "Edit", {42, 4, 154, 12}, kEdit},
        {IDC_CONF_ICONNUMBER, "", "Edit", {178, 20, 18, 12}, kEdit},
        {IDC_CONF_STARTUPDIR, "", "Edit", {42, 68, 154, 12}, kEdit},
        {IDC_CONF_NORMAL, "N&ormal", "Button", {10, 96, 35, 10}, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
        {IDC_CONF_HIDDEN, "&Hidden", "Button", {10, 126, 36, 10}, BS_AUTORADIOBUTTON},
        {IDC_CONF_AUTORUN, "&Auto run", "Button", {10, 138, 40, 10}, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
        {IDC_CONF_IMMOVEABLE, "&Immoveable", "Button", {76, 96, 51, 10}, BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDC_CONF_ARRANGE, "A&rrange", "Button", {76, 112, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        {IDOK, "OK", "Button", {138, 122, 58, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDC_CONF_DELETE, "DELETE", "Button", {71, 138, 62, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_STATIC, "Startup dir.", "Static", {4, 70, 38, 8}, SS_LEFT},
        {IDC_STATIC, "Startup options", "Button", {4, 84, 62, 68}, BS_GROUPBOX},
        {IDC_STATIC, "Other options", "Button", {70, 84, 62, 48}, BS_GROUPBOX},
    };
    HWND dialog = open(t);
    ASSERT_NE(dialog, nullptr);
    check(dialog, t, controls, std::size(controls));
    DestroyWindow(dialog);
}

TEST_F(DialogTemplates, ConfDirBox)
{
    const Template t = {"ConfDirBox", "Configure", {202, 82}};
    // Some identifiers are shared with ConfAppBox at other places. That causes no clash, since
    // GetDlgItem searches only the dialog it is given. Browse icon carries WS_GROUP to close the
    // radio group that Normal opens.
    const Control controls[] = {
        {IDC_CONF_ICONFILE, "", "Edit", {42, 20, 118, 12}, kEdit},
        {IDC_CONF_NORMAL, "N&ormal", "Button", {8, 50, 35, 10}, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
        {IDC_CONF_PERMANENT, "&Permanent", "Button", {8, 62, 44, 10}, BS_AUTORADIOBUTTON},
        {IDC_CONF_BROWSEICON, "Browse &icon", "Button", {78, 40, 54, 14}, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP},
        {IDCANCEL, "&Cancel", "Button", {144, 64, 54, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_CONF_DELETE, "Delete", "Button", {144, 40, 54, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_STATIC, "no.", "Static", {166, 22, 12, 8}, SS_LEFT},
        {IDC_STATIC, "Startup options", "Button", {2, 36, 64, 42}, BS_GROUPBOX},
    };
    HWND dialog = open(t);
    ASSERT_NE(dialog, nullptr);
    check(dialog, t, controls, std::size(controls));
    // A folder has no program to start.
    EXPECT_EQ(GetDlgItem(dialog, IDC_CONF_PROGRAM), nullptr);
    DestroyWindow(dialog);
}

TEST_F(DialogTemplates, ArrangeFloatersBox)
{
    const Template t = {"ArrangeFloatersBox", "Arrange Floaters", {102, 126}};
    // SBS_HORZ and SS_LEFT are zero, so those rows demand that no class bits are set at all. The
    // horizontal scroll bar is expected without WS_TABSTOP, the vertical one with it.
    const Control controls[] = {
        {IDC_ARRANGE_LEFT_TOP, "", "Button", {8, 16, 12, 10}, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
        {IDC_ARRANGE_TOP_LEFT, "", "Button", {12, 6, 12, 10}, BS_AUTORADIOBUTTON},
        {IDC_ARRANGE_RIGHT_TOP, "", "Button", {68, 16, 12, 10}, BS_AUTORADIOBUTTON | BS_LEFTTEXT},
        {IDC_ARRANGE_BOTTOM_RIGHT, "", "Button", {64, 58, 12, 10}, BS_AUTORADIOBUTTON | BS_LEFTTEXT},
        {IDC_ARRANGE_LEFT_BOTTOM, "", "Button", {8, 48, 12, 10}, BS_AUTORADIOBUTTON},
        {IDC_ARRANGE_COLROW, "", "Edit", {28, 34, 32, 12}, kEdit | WS_GROUP},
        {IDC_ARRANGE_XSPACE, "", "ScrollBar", {16, 74, 68, 10}, SBS_HORZ},
        {IDC_ARRANGE_XSPACE_VALUE, "00", "Static", {4, 76, 10, 8}, SS_LEFT},
        {IDC_ARRANGE_YSPACE, "", "ScrollBar", {88, 14, 10, 56}, SBS_VERT | WS_TABSTOP},
        {IDC_ARRANGE_YSPACE_VALUE, "00", "Static", {86, 4, 14, 8}, SS_CENTER},
        {IDC_ARRANGE_FREEALL, "&Free all", "Button", {56, 90, 40, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        {IDOK, "OK", "Button", {6, 108, 40, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDC_STATIC, "Cols/rows", "Static", {28, 24, 34, 8}, SS_LEFT},
    };
    HWND dialog = open(t);
    ASSERT_NE(dialog, nullptr);
    check(dialog, t, controls, std::size(controls));

    // The screen's black frame is the last child (it has no text to find it by).
    HWND frame = GetWindow(GetWindow(dialog, GW_CHILD), GW_HWNDLAST);
    ASSERT_NE(frame, nullptr);
    // The mask picks out the static control's type, so other SS_ bits do not matter here.
    EXPECT_EQ(DWORD(GetWindowLongA(frame, GWL_STYLE)) & SS_TYPEMASK, DWORD(SS_BLACKFRAME));
    RECT expected = {4, 4, 80, 66};
    MapDialogRect(dialog, &expected);
    RECT rect {};
    GetWindowRect(frame, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.right - rect.left, expected.right);
    EXPECT_EQ(rect.bottom - rect.top, expected.bottom);
    DestroyWindow(dialog);
}

// The modal form that the shell uses comes up and ends like any dialog.
TEST_F(DialogTemplates, OpensModally)
{
    // Static, because a lambda that captured a local could not convert to the plain function
    // pointer a dialog procedure must be.
    static HWND seen = nullptr;
    auto proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            seen = dialog;
            // Posted, not sent, so that it arrives only after WM_INITDIALOG has returned and the
            // modal loop is running. Without it the loop would have nothing to end it.
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        }
        if (message == WM_COMMAND) {
            // The 7 becomes the result of DialogBoxParamA. It differs from 0 and -1, which that
            // call returns on failure.
            EndDialog(dialog, 7);
            return TRUE;
        }
        return FALSE;
    };
    for (const char* name : {"ConfAppBox", "ConfDirBox", "ArrangeFloatersBox"}) {
        // Cleared on each pass, so a handle left from the previous dialog cannot satisfy the check
        // below.
        seen = nullptr;
        EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), name, nullptr, proc, 0), 7) << name;
        EXPECT_NE(seen, nullptr) << name;
    }
}

} // namespace
