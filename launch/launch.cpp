#include "launch/launch.h"

#include "launch/launch_failure.h"
#include "launch/startup_dir.h"
#include "shell/app_entry.h"
#include "shell/font_metrics.h"

#include <cstdlib>
#include <cstring>

namespace {

// One launch, owned by its thread from the moment the thread starts.
struct LaunchRequest {
    char CommandLine[LaunchTextSize];
    char StartupDir[LaunchTextSize];
    char ShowCode;
    // Set instead of the texts when one of them is too long to keep: the
    // thread shows it and starts nothing, so that a long line is never cut
    // into a different command.
    char* Refusal;
};

void ShowLaunchBox(LPCSTR text)
{
    // No owner: the box holds up only its own thread, never the desktop.
    MessageBoxA(nullptr, text, "Quorvel", MB_ICONEXCLAMATION | MB_OK);
}

void ReleaseRequest(LaunchRequest* request)
{
    std::free(request->Refusal);
    std::free(request);
}

DWORD LaunchBody(LPVOID parameter)
{
    LaunchRequest* request = static_cast<LaunchRequest*>(parameter);
    if (request->Refusal) {
        ShowLaunchBox(request->Refusal);
        ReleaseRequest(request);
        return 0;
    }

    // Paths keep their case here: the directory is used as it is.
    if (!request->StartupDir[0])
        ProgramDirectory(request->CommandLine, request->StartupDir, sizeof request->StartupDir);
    int showState = ShowStateOfCode(request->ShowCode);

    HCURSOR previousCursor = SetCursor(WaitCursor);
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = WORD(showState);
    PROCESS_INFORMATION process;
    std::memset(&process, 0, sizeof process);
    BOOL started = CreateProcessA(nullptr, request->CommandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                                  nullptr, request->StartupDir[0] ? request->StartupDir : nullptr, &startup,
                                  &process);
    DWORD error = started ? 0 : GetLastError();
    if (started) {
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    SetCursor(previousCursor);

    if (!started) {
        char message[LaunchFailureTextSize];
        FormatLaunchFailure(message, error, request->CommandLine);
        ShowLaunchBox(message);
    }
    ReleaseRequest(request);
    return 0;
}

} // namespace

void LaunchProgram(LPCSTR commandLine, LPCSTR startupDir, char showCode)
{
    if (!commandLine)
        return;
    if (!startupDir)
        startupDir = "";
    LaunchRequest* request = static_cast<LaunchRequest*>(std::calloc(1, sizeof(LaunchRequest)));
    if (!request)
        return;
    size_t lineLength = std::strlen(commandLine);
    size_t directoryLength = std::strlen(startupDir);
    if (lineLength >= sizeof request->CommandLine || directoryLength >= sizeof request->StartupDir) {
        request->Refusal = OverLongLaunchText(commandLine, startupDir);
        if (!request->Refusal) {
            std::free(request);
            return;
        }
    } else {
        std::memcpy(request->CommandLine, commandLine, lineLength + 1);
        std::memcpy(request->StartupDir, startupDir, directoryLength + 1);
    }
    request->ShowCode = showCode;

    DWORD threadId;
    HANDLE thread = CreateThread(nullptr, 0, LaunchBody, request, 0, &threadId);
    if (!thread) {
        ReleaseRequest(request);
        return;
    }
    // Nobody waits for a launch.
    CloseHandle(thread);
}
