/*
 * Runs a modal call on a second thread while the test's own thread injects input and inspects the
 * windows. The test hands the call to start, whose posted closure stores the result and then
 * raises the finished flag. Clicks, like the key helpers, end by pumping until idle, so their
 * effects are in place before the next check. TearDown ends the second thread only if a test
 * brought it into being.
 */
#include "dialog_fixture.h"

#include <vector>

void DialogTest::SetUp()
{
    QuorTestUseHeadless(kScreenWidth, kScreenHeight);
}

void DialogTest::TearDown()
{
    if (m_app) {
        // A dialog left open ends with the thread's loop.
        m_app->end();
        m_app.reset();
    }
}

void DialogTest::click(HWND window)
{
    RECT rect {};
    ASSERT_TRUE(GetWindowRect(window, &rect));
    ASSERT_TRUE(QuorTestClick((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, QUOR_TEST_LEFT));
    pump();
}

OtherApp& DialogTest::app()
{
    if (!m_app)
        m_app = std::make_unique<OtherApp>();
    return *m_app;
}

void DialogTest::start(std::function<INT_PTR()> modal)
{
    // The closure holds its own shares of the flag and the result, so it never reaches through the
    // fixture.
    auto finished = m_finished;
    auto result = m_result;
    finished->store(false);
    app().post([modal, finished, result] {
        *result = modal();
        finished->store(true);
    });
    pump();
}

HWND DialogTest::focus()
{
    HWND focus = nullptr;
    app().run([&] { focus = GetFocus(); });
    return focus;
}

HWND DialogTest::find_dialog(const char* caption)
{
    return FindWindowA("#32770", caption);
}

std::string DialogTest::text_of(HWND window)
{
    // One more than the length, for the terminator; an untitled window gives "".
    std::vector<char> text(size_t(GetWindowTextLengthA(window)) + 1);
    GetWindowTextA(window, text.data(), int(text.size()));
    return text.data();
}

std::string DialogTest::answer_box(const char* caption)
{
    HWND box = find_dialog(caption);
    if (!box)
        return "";
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] {};
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "Static" && (style_of(child) & SS_TYPEMASK) != SS_ICON)
            text = text_of(child);
    }
    press(VK_RETURN);
    EXPECT_FALSE(IsWindow(box));
    return text;
}
