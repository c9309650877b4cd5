// Another program that an end-to-end test starts through CreateProcessA, as
// the shell would, and ends (SIGTERM, then waits for it) when the test is
// done with it.
#pragma once

#include <windows.h>

#include <string>

class ClientProgram {
public:
    ClientProgram() = default;
    ~ClientProgram() { stop(); }
    ClientProgram(const ClientProgram&) = delete;
    ClientProgram& operator=(const ClientProgram&) = delete;

    // False when CreateProcessA fails; `startup` may ask for a show state.
    bool start(std::string command, const STARTUPINFOA* startup = nullptr);
    // Ends the program, if it was started and has not been stopped.
    void stop();

    DWORD pid() const { return m_pid; }
    // The program's process handle, to wait on; null before start().
    HANDLE process() const { return m_process; }

private:
    DWORD m_pid = 0;
    HANDLE m_process = nullptr;
};
