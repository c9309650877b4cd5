/*
 * Starts one helper process at a time and keeps its id for the signal and its handle for the wait.
 */
#include "client_program.h"

#include <signal.h>

bool ClientProgram::start(std::string command, const STARTUPINFOA* startup)
{
    stop();
    STARTUPINFOA plain {};
    plain.cb = sizeof plain;
    STARTUPINFOA info = startup ? *startup : plain;
    PROCESS_INFORMATION process {};
    // CreateProcessA may modify the command line, so it gets the string's own writable buffer.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &info, &process))
        return false;
    CloseHandle(process.hThread);
    m_pid = process.dwProcessId;
    m_process = process.hProcess;
    return true;
}

void ClientProgram::stop()
{
    if (m_pid > 0)
        kill(pid_t(m_pid), SIGTERM);
    if (m_process) {
        // Waits at most five seconds.
        WaitForSingleObject(m_process, 5000);
        CloseHandle(m_process);
    }
    m_pid = 0;
    m_process = nullptr;
}
