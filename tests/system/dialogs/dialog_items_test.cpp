// Reaching a dialog's controls by identifier: numbers in edits, text,
// check marks and radio groups.
#include "dialog_fixture.h"

#include <climits>

namespace {

// WS_GROUP on 321 opens the radio group and WS_GROUP on OK closes it, so 321 to 323 belong
// together.
const QUOR_DLGITEM kItems[] = {
    { "Edit", "", 350, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 34, 16, 32, 12 },
    { "Button", "&Confirm", 352, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 4, 36, 90, 10 },
    { "Button", "N&ormal", 321, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 10, 50, 40, 10 },
    { "Button", "Ma&ximised", 322, BS_AUTORADIOBUTTON, 0, 10, 62, 40, 10 },
    { "Button", "Mi&nimised", 323, BS_AUTORADIOBUTTON, 0, 10, 74, 40, 10 },
    { "Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 100, 36, 34, 14 },
};
// Without WS_VISIBLE the dialog stays hidden, which is enough here because the tests reach its
// controls by identifier.
const QUOR_DLGTEMPLATE kTemplate = { WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, "Items", "MS Sans Serif", 8,
                                     10, 10, 144, 100, kItems, sizeof kItems / sizeof kItems[0] };

INT_PTR CALLBACK plain_proc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

class DialogItemsTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The headless screen has to be set up before a window is created on it.
        DialogTest::SetUp();
        // A modeless dialog on the test's own thread, so the calls below reach its controls
        // directly and need no pumping.
        m_dialog = CreateDialogIndirectParamA(nullptr, &kTemplate, nullptr, plain_proc, 0);
        ASSERT_NE(m_dialog, nullptr);
    }
    void TearDown() override
    {
        // Goes before the base TearDown, in the reverse order of SetUp.
        DestroyWindow(m_dialog);
        DialogTest::TearDown();
    }
    HWND m_dialog = nullptr;
};

// One text and what reading it must give. A negative number is expected in its unsigned form, so
// -7 is 4294967289, and a refused text gives 0 with the flag FALSE.
struct NumberCase {
    const char* text;
    BOOL is_signed;
    BOOL valid;
    UINT value;
};

TEST_F(DialogItemsTest, GetDlgItemIntReadsWholeNumbersOnly)
{
    // Blanks and tabs around a number are accepted, but not inside it, and a plus sign is refused.
    // The long numbers sit on both sides of each limit: 2147483647 is the last signed value and
    // 4294967295 the last unsigned one, and a number beyond them is refused rather than wrapped.
    const NumberCase cases[] = {
        { "42", TRUE, TRUE, 42 },
        { " 42 ", TRUE, TRUE, 42 },
        { "\t7\t", FALSE, TRUE, 7 },
        { "-7", TRUE, TRUE, UINT(-7) },
        { "-7", FALSE, FALSE, 0 },
        { "12a", TRUE, FALSE, 0 },
        { "1 2", TRUE, FALSE, 0 },
        { "a12", TRUE, FALSE, 0 },
        { "", TRUE, FALSE, 0 },
        { "   ", FALSE, FALSE, 0 },
        { "-", TRUE, FALSE, 0 },
        { "+5", TRUE, FALSE, 0 },
        { "0", FALSE, TRUE, 0 },
        { "2147483647", TRUE, TRUE, UINT(INT_MAX) },
        { "2147483648", TRUE, FALSE, 0 },
        { "-2147483648", TRUE, TRUE, UINT(INT_MIN) },
        { "-2147483649", TRUE, FALSE, 0 },
        { "4294967295", FALSE, TRUE, UINT_MAX },
        { "4294967296", FALSE, FALSE, 0 },
        { "99999999999999999999", FALSE, FALSE, 0 },
    };
    for (const NumberCase& c : cases) {
        ASSERT_TRUE(SetDlgItemTextA(m_dialog, 350, c.text));
        // Starts as the opposite of what is expected, so a call that leaves the flag untouched
        // fails the check.
        BOOL translated = !c.valid;
        EXPECT_EQ(GetDlgItemInt(m_dialog, 350, &translated, c.is_signed), c.value) << '"' << c.text << '"';
        EXPECT_EQ(translated, c.valid) << '"' << c.text << '"';
    }
    // The flag may be left out.
    EXPECT_EQ(GetDlgItemInt(m_dialog, 350, nullptr, FALSE), 0u);
}

TEST_F(DialogItemsTest, SetDlgItemIntWritesSignedOrNot)
{
    char text[32];
    // UINT(-80) is 4294967296 - 80 = 4294967216; the last argument alone decides which of the two
    // readings is written.
    ASSERT_TRUE(SetDlgItemInt(m_dialog, 350, UINT(-80), TRUE));
    GetDlgItemTextA(m_dialog, 350, text, sizeof text);
    EXPECT_STREQ(text, "-80");
    ASSERT_TRUE(SetDlgItemInt(m_dialog, 350, UINT(-80), FALSE));
    GetDlgItemTextA(m_dialog, 350, text, sizeof text);
    EXPECT_STREQ(text, "4294967216");
    // A short buffer gets what fits.
    EXPECT_EQ(GetDlgItemTextA(m_dialog, 350, text, 4), 3u);
    // Four bytes hold three digits and the terminator, and the count returned leaves the
    // terminator out.
    EXPECT_STREQ(text, "429");
}

TEST_F(DialogItemsTest, MissingIdentifiersFailCleanly)
{
    EXPECT_EQ(GetDlgItem(m_dialog, 999), nullptr);
    // Has to be read straight after the failed lookup, before a later call can set another error.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_FALSE(SetDlgItemTextA(m_dialog, 999, "x"));
    // Filled beforehand, so the empty string below shows that the failed call cleared the buffer.
    char text[8] = "left";
    EXPECT_EQ(GetDlgItemTextA(m_dialog, 999, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(m_dialog, 999, &translated, TRUE), 0u);
    EXPECT_FALSE(translated);
    EXPECT_EQ(SendDlgItemMessageA(m_dialog, 999, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(CheckDlgButton(m_dialog, 999, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 999), 0u);
    EXPECT_EQ(GetDlgItem(nullptr, 350), nullptr);
}

TEST_F(DialogItemsTest, CheckMarksAndRadioGroups)
{
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 352), UINT(BST_UNCHECKED));
    ASSERT_TRUE(CheckDlgButton(m_dialog, 352, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 352), UINT(BST_CHECKED));

    // The arguments are the first and last identifier of the range and then the one to check, so
    // 321 and 323 are cleared.
    ASSERT_TRUE(CheckRadioButton(m_dialog, 321, 323, 322));
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 321), UINT(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 322), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 323), UINT(BST_UNCHECKED));
    ASSERT_TRUE(CheckRadioButton(m_dialog, 321, 323, 323));
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 322), UINT(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 323), UINT(BST_CHECKED));
    // Controls outside the range keep their marks.
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 352), UINT(BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageA(m_dialog, 323, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(DialogItemsTest, ControlsSitInDialogUnitsWithTheDialogsFont)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(m_dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    HWND edit = GetDlgItem(m_dialog, 350);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), font);

    // The edit's template entry is x 34, y 16, width 32, height 12; MapDialogRect takes edges,
    // hence the sums for right and bottom.
    RECT units = { 34, 16, 34 + 32, 16 + 12 };
    ASSERT_TRUE(MapDialogRect(m_dialog, &units));
    RECT placed {};
    GetWindowRect(edit, &placed);
    // A RECT is passed as two points, which turns screen coordinates into those of the dialog's
    // client area.
    MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_TRUE(EqualRect(&placed, &units));

    // The template's 144 by 100 units measure the client area, without caption and frame.
    RECT client {};
    GetClientRect(m_dialog, &client);
    RECT size = { 0, 0, 144, 100 };
    MapDialogRect(m_dialog, &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    // A quarter of a character across and an eighth down: an 8-point face
    // gives a few pixels each way.
    EXPECT_GT(size.right, 144);
    // Pixels across are units times the average character width over 4, so the bounds 144 and 432
    // admit widths above 4 and below 12 pixels.
    EXPECT_LT(size.right, 144 * 3);

    // The edit is a window but no dialog, so it has no dialog units to map with.
    EXPECT_FALSE(MapDialogRect(edit, &units));
}

} // namespace
