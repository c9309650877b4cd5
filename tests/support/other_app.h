// "Another application": a thread of its own with a message loop, which the
// test asks to run code. run() waits for the code to finish, and the test's
// thread answers the messages sent to it meanwhile, as a real program's
// thread does while it waits in SendMessageA. post() does not wait.
#pragma once

#include <windows.h>

#include <functional>

class OtherApp {
public:
    OtherApp();
    ~OtherApp();
    OtherApp(const OtherApp&) = delete;
    OtherApp& operator=(const OtherApp&) = delete;

    void run(const std::function<void()>& work);
    void post(std::function<void()> work);
    // Ends the thread's message loop and waits until the thread is gone.
    void end();

    DWORD thread_id() const { return m_thread_id; }
    // The hidden window that carries the test's requests.
    HWND runner() const { return m_runner; }

private:
    static DWORD main(LPVOID self);

    HANDLE m_thread = nullptr;
    void* m_startup = nullptr;
    DWORD m_thread_id = 0;
    HWND m_runner = nullptr;
};
