// What the arrange dialog tests share: a 640 by 480 screen, floaters loaded
// from a floater file in the Windows directory, the dialog run modally on
// the program's thread, and the error box it may show.
#pragma once

#include "system/dialogs/dialog_fixture.h"

#include <string>
#include <vector>

class ArrangeTest : public DialogTest {
public:
    // One floater of the file the test starts with.
    struct Floater {
        int x;
        int y;
        bool locked = false;
        const char* title = "";
    };

protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override;
    void TearDown() override;

    // Writes the floater file and loads it as start-up does.
    void load_floaters(const std::vector<Floater>& floaters);
    // Opens "ArrangeFloatersBox" and waits until it shows; null when it did not.
    HWND open_arrange();

    // The floaters' positions as "(x,y)" pairs: from the table, from their
    // icon windows, and from the floater file as last saved.
    std::string table_positions();
    std::string window_positions();
    std::string saved_positions();
    // The lock states in the table, and in the file, as "0" and "1" digits.
    std::string table_locks();
    std::string saved_locks();
    std::string floater_file();
    void remove_floater_file();

    // Settings of section "Quorvel"; -999 for a key that is not there.
    static void write_setting(const char* key, int value);
    static int setting(const char* key);

    // The text of the "Quorvel" error box that is up, which is then closed
    // with Enter; empty when there is none.
    static std::string answer_error() { return answer_box("Quorvel"); }
    // Clicks a button of the dialog.
    void click_item(HWND dialog, int id) { click(GetDlgItem(dialog, id)); }

private:
    std::vector<std::string> saved_lines();
    std::string m_file;
};

// Positions as the helpers above give them.
std::string PositionText(const std::vector<POINT>& points);
