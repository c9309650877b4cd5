// Menus as handles and their items: the standard window menu, the ways
// its users rebuild it, item state, submenus and bad input.
#include "menu_fixture.h"

#include <cstring>
#include <string>

namespace menutest {
namespace {

std::string text_of(HMENU menu, UINT item, UINT flags)
{
    char buffer[64];
    int length = GetMenuStringA(menu, item, buffer, sizeof buffer, flags);
    return std::string(buffer, size_t(length));
}

class MenuItemsTest : public MenuTest {};

TEST_F(MenuItemsTest, WindowMenuHasTheStandardEntries)
{
    HWND window = make_window(WS_OVERLAPPEDWINDOW, 50, 50, 300, 200);
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetSystemMenu(window, FALSE), menu);
    const struct {
        UINT id;
        const char* text;
    } entries[] = {
        { SC_RESTORE, "&Restore" }, { SC_MOVE, "&Move" },         { SC_SIZE, "&Size" },
        { SC_MINIMIZE, "Mi&nimize" }, { SC_MAXIMIZE, "Ma&ximize" }, { 0, "" },
        { SC_CLOSE, "&Close\tAlt+F4" },
    };
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    for (UINT i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text_of(menu, i, MF_BYPOSITION), entries[i].text);
        if (i != 5) {
            EXPECT_EQ(GetMenuItemID(menu, int(i)), entries[i].id);
        }
    }
    EXPECT_EQ(GetMenuState(menu, 5, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));

    // Reverting drops the copy: its handle dies and the next copy is fresh.
    AppendMenuA(menu, MF_STRING, 100, "Extra");
    EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(menu));
    SetLastError(0);
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    HMENU fresh = GetSystemMenu(window, FALSE);
    EXPECT_NE(fresh, menu);
    EXPECT_EQ(GetMenuItemCount(fresh), 7);
}

TEST_F(MenuItemsTest, WindowMenuGoesWithItsWindow)
{
    HWND window = make_window(WS_OVERLAPPEDWINDOW, 50, 50, 300, 200);
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_TRUE(IsMenu(menu));
    HMENU more = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&More"));
    DestroyWindow(window);
    // Freed with the window, not when the window menu's handle is next
    // used: its submenu, asked first, is gone already.
    EXPECT_FALSE(IsMenu(more));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(GetSystemMenu(window, FALSE), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MenuItemsTest, RemovingByPositionFromTheEndEmptiesTheMenu)
{
    // Removing positions 8 down to 0, then appending one's own entries.
    HWND window = make_window(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 50, 50, 300, 200);
    HMENU menu = GetSystemMenu(window, FALSE);
    for (int position = 8; position >= 0; --position) {
        SCOPED_TRACE(position);
        SetLastError(0);
        BOOL removed = RemoveMenu(menu, UINT(position), MF_BYPOSITION);
        EXPECT_EQ(removed, position < 7);
        if (!removed) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_MENU_ITEM_NOT_FOUND));
        }
    }
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    ASSERT_TRUE(AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move"));
    ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 120, "&Run"));
    ASSERT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 126, "E&xit"));
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 1), 120u);
    EXPECT_EQ(text_of(menu, 3, MF_BYPOSITION), "E&xit");
    EXPECT_EQ(GetSystemMenu(window, FALSE), menu);

    // Deleting by position closes the gap; by command finds the item wherever it is.
    ASSERT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemID(menu, 0), 120u);
    ASSERT_TRUE(DeleteMenu(menu, 126, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_FALSE(DeleteMenu(menu, 126, MF_BYCOMMAND));
}

TEST_F(MenuItemsTest, ModifyByCommandReplacesTheTextInPlace)
{
    HWND window = make_window(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 50, 50,
                              300, 200);
    HMENU menu = GetSystemMenu(window, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 100, "Si&Zing");
    AppendMenuA(menu, MF_STRING, 125, "&About Quorvel");
    ASSERT_TRUE(ModifyMenuA(menu, 100, MF_BYCOMMAND | MF_STRING, 100, "Si&zing Off"));
    EXPECT_EQ(GetMenuItemCount(menu), 10);
    EXPECT_EQ(text_of(menu, 8, MF_BYPOSITION), "Si&zing Off");
    EXPECT_EQ(text_of(menu, 100, MF_BYCOMMAND), "Si&zing Off");
    EXPECT_EQ(GetMenuItemID(menu, 8), 100u);

    // A new command and flags with the text.
    ASSERT_TRUE(ModifyMenuA(menu, 8, MF_BYPOSITION | MF_GRAYED, 101, "Other"));
    EXPECT_EQ(GetMenuItemID(menu, 8), 101u);
    EXPECT_EQ(GetMenuState(menu, 101, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_FALSE(ModifyMenuA(menu, 100, MF_BYCOMMAND, 100, "Gone"));
}

TEST_F(MenuItemsTest, EnableAndCheckAnswerThePreviousState)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 10, "One");
    AppendMenuA(menu, MF_STRING, 11, "Two");
    const struct {
        UINT item;
        UINT flags;
        BOOL previous;
        UINT state_after;
    } steps[] = {
        { 10, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, MF_GRAYED },
        { 10, MF_BYCOMMAND | MF_DISABLED, MF_GRAYED, MF_DISABLED },
        { 0, MF_BYPOSITION | MF_GRAYED | MF_DISABLED, MF_DISABLED, MF_GRAYED | MF_DISABLED },
        { 10, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED | MF_DISABLED, MF_ENABLED },
        { 1, MF_BYPOSITION | MF_GRAYED, MF_ENABLED, MF_GRAYED },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.item << " " << std::hex << step.flags);
        EXPECT_EQ(EnableMenuItem(menu, step.item, step.flags), step.previous);
        EXPECT_EQ(GetMenuState(menu, step.item, step.flags & MF_BYPOSITION), step.state_after);
    }
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(EnableMenuItem(menu, 2, MF_BYPOSITION | MF_GRAYED), -1);

    EXPECT_EQ(CheckMenuItem(menu, 10, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 0, MF_BYPOSITION | MF_CHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 10, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 99, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    // Checking leaves the enabled state alone.
    EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND), UINT(MF_GRAYED));
    DestroyMenu(menu);
}

TEST_F(MenuItemsTest, MenuStringCopiesWhatFits)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 10, "&Restore");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(GetMenuStringA(menu, 10, nullptr, 0, MF_BYCOMMAND), 8);
    EXPECT_EQ(GetMenuStringA(menu, 10, buffer, 4, MF_BYCOMMAND), 3);
    EXPECT_STREQ(buffer, "&Re");
    EXPECT_EQ(GetMenuStringA(menu, 1, buffer, sizeof buffer, MF_BYPOSITION), 0);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "keep");
    EXPECT_EQ(GetMenuStringA(menu, 99, buffer, sizeof buffer, MF_BYCOMMAND), 0);
    EXPECT_STREQ(buffer, "");
    DestroyMenu(menu);
}

TEST_F(MenuItemsTest, InsertGoesBeforeTheNamedItem)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "A");
    AppendMenuA(menu, MF_STRING, 3, "C");
    ASSERT_TRUE(InsertMenuA(menu, 3, MF_BYCOMMAND | MF_STRING, 2, "B"));
    ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, 0, "Start"));
    ASSERT_TRUE(InsertMenuA(menu, 99, MF_BYPOSITION | MF_STRING, 4, "End"));
    ASSERT_TRUE(InsertMenuA(menu, UINT(-1), MF_BYPOSITION | MF_STRING, 5, "Last"));
    EXPECT_FALSE(InsertMenuA(menu, 42, MF_BYCOMMAND | MF_STRING, 6, "Nowhere"));
    const char* order[] = { "Start", "A", "B", "C", "End", "Last" };
    ASSERT_EQ(GetMenuItemCount(menu), 6);
    for (UINT i = 0; i < 6; ++i)
        EXPECT_EQ(text_of(menu, i, MF_BYPOSITION), order[i]);
    DestroyMenu(menu);
}

TEST_F(MenuItemsTest, SubmenusAreFoundByCommandAndDieWithTheirItem)
{
    HMENU top = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    HMENU kept = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 301, "&Open");
    AppendMenuA(sub, MF_STRING, 302, "&Save");
    ASSERT_TRUE(AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&File"));
    ASSERT_TRUE(AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(kept), "&Kept"));
    AppendMenuA(top, MF_STRING, 303, "E&xit");

    EXPECT_EQ(GetSubMenu(top, 0), sub);
    EXPECT_EQ(GetSubMenu(top, 2), nullptr);
    EXPECT_EQ(GetMenuItemID(top, 0), UINT(-1));
    EXPECT_EQ(GetMenuState(top, 0, MF_BYPOSITION), UINT(2 << 8 | MF_POPUP));
    // By command the search reaches into the submenu.
    EXPECT_EQ(EnableMenuItem(top, 302, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION), UINT(MF_GRAYED));
    EXPECT_EQ(text_of(top, 301, MF_BYCOMMAND), "&Open");

    // Neither a menu itself nor one that holds it can become its submenu.
    EXPECT_FALSE(AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Self"));
    EXPECT_FALSE(AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(top), "Loop"));
    EXPECT_EQ(GetMenuItemCount(sub), 2);

    ASSERT_TRUE(RemoveMenu(top, 1, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(kept));
    ASSERT_TRUE(DeleteMenu(top, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));

    HMENU again = CreatePopupMenu();
    AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(again), "&Again");
    ASSERT_TRUE(DestroyMenu(top));
    EXPECT_FALSE(IsMenu(again));
    EXPECT_FALSE(DestroyMenu(top));
    EXPECT_TRUE(DestroyMenu(kept));
}

TEST_F(MenuItemsTest, BadHandlesAndItemsFailCleanly)
{
    HMENU stale = CreateMenu();
    ASSERT_TRUE(DestroyMenu(stale));
    HMENU reused = CreateMenu();
    const HMENU bad[] = { nullptr, stale, reinterpret_cast<HMENU>(uintptr_t(0x7FFF1234)) };
    for (HMENU menu : bad) {
        SCOPED_TRACE(menu);
        SetLastError(0);
        EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "x"));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
        EXPECT_FALSE(InsertMenuA(menu, 0, MF_BYPOSITION, 1, "x"));
        EXPECT_FALSE(ModifyMenuA(menu, 0, MF_BYPOSITION, 1, "x"));
        EXPECT_FALSE(RemoveMenu(menu, 0, MF_BYPOSITION));
        EXPECT_FALSE(DeleteMenu(menu, 0, MF_BYPOSITION));
        EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION), -1);
        EXPECT_EQ(CheckMenuItem(menu, 0, MF_BYPOSITION), DWORD(-1));
        EXPECT_EQ(GetMenuItemCount(menu), -1);
        EXPECT_EQ(GetMenuItemID(menu, 0), UINT(-1));
        EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), UINT(-1));
        EXPECT_EQ(GetMenuStringA(menu, 0, nullptr, 0, MF_BYPOSITION), 0);
        EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
        EXPECT_FALSE(DestroyMenu(menu));
        EXPECT_FALSE(IsMenu(menu));
    }
    // The stale handle never names the menu made after it.
    EXPECT_EQ(GetMenuItemCount(reused), 0);

    SetLastError(0);
    EXPECT_FALSE(AppendMenuA(reused, MF_BITMAP, 1, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(AppendMenuA(reused, MF_POPUP, reinterpret_cast<UINT_PTR>(stale), "Dead"));
    EXPECT_EQ(GetMenuItemID(reused, -1), UINT(-1));
    EXPECT_EQ(GetMenuItemCount(reused), 0);
    DestroyMenu(reused);
}

} // namespace
} // namespace menutest
