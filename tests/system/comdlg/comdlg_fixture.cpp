/*
 * Runs a common dialog on a second thread while the test's thread injects keys and clicks and
 * reads the dialog's windows. start() posts the call and pumps until things are idle; the posted
 * code stores the result and error before it sets the finished flag, so both are to be read after
 * finished() turns true. The thread is made at the first start() and ended in TearDown().
 */
#include "comdlg_fixture.h"

#include <chrono>
#include <thread>

void ComdlgTest::SetUp()
{
    QuorTestUseHeadless(800, 600);
}

void ComdlgTest::TearDown()
{
    if (m_app) {
        // A dialog left open ends with its thread's loop.
        m_app->end();
        m_app.reset();
    }
}

void ComdlgTest::type_and_enter(const char* text)
{
    // Home and then Shift+End select the whole line, so the typed text replaces it.
    press(VK_HOME);
    press(VK_END, MOD_SHIFT);
    type(text);
    press(VK_RETURN);
}

void ComdlgTest::click(HWND window)
{
    RECT rect {};
    ASSERT_TRUE(GetWindowRect(window, &rect));
    ASSERT_TRUE(QuorTestClick((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, QUOR_TEST_LEFT));
    pump();
}

void ComdlgTest::double_click_item(HWND list, int index)
{
    RECT item {};
    ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item)), LB_ERR);
    POINT at = { item.left + 10, (item.top + item.bottom) / 2 };
    ClientToScreen(list, &at);
    // Moves the clock on so that an earlier click cannot pair with the first of these two.
    QuorTestAdvanceTime(1000);
    ASSERT_TRUE(QuorTestClick(at.x, at.y, QUOR_TEST_LEFT));
    ASSERT_TRUE(QuorTestClick(at.x, at.y, QUOR_TEST_LEFT));
    pump();
}

void ComdlgTest::start(std::function<BOOL()> call)
{
    if (!m_app)
        m_app = std::make_unique<OtherApp>();
    // The posted code holds its own reference, so the state outlives the fixture if need be.
    auto state = m_state;
    // Cleared before posting, or finished() could still answer for the previous call.
    state->finished.store(false);
    m_app->post([call, state] {
        state->result = call();
        state->error = CommDlgExtendedError();
        state->finished.store(true);
    });
    pump();
}

void ComdlgTest::wait_until_finished()
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!finished() && std::chrono::steady_clock::now() < deadline) {
        QuorTestRunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(finished());
}

std::string ComdlgTest::text_of(HWND window)
{
    std::vector<char> text(size_t(GetWindowTextLengthA(window)) + 1);
    GetWindowTextA(window, text.data(), int(text.size()));
    return text.data();
}

std::vector<std::string> ComdlgTest::items_of(HWND list)
{
    std::vector<std::string> items;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::vector<char> text(size_t(SendMessageA(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1);
        SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
        items.emplace_back(text.data());
    }
    return items;
}

std::string ComdlgTest::selected_item(HWND list)
{
    LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // No selection gives an empty string.
    if (index == LB_ERR)
        return {};
    std::vector<char> text(size_t(SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0)) + 1);
    SendMessageA(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}
