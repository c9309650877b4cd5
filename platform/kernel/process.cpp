/*
 * Starts programs and reports their exit codes. CreateProcessA checks its arguments, the directory
 * and the program file before it spawns anything, then opens a process handle and a thread handle
 * on one shared KernelObject. When the child ends, the callback given to watch_child finishes that
 * object with the exit code, and GetExitCodeProcess reads it from there. Each failure goes through
 * fail, and a failed CreateProcessA leaves processInformation untouched.
 */
#include "kernel/child_reaper.h"
#include "kernel/command_line.h"
#include "kernel/environment.h"
#include "kernel/errno_to_error.h"
#include "kernel/handle_table.h"
#include "kernel/program_search.h"
#include "kernel/spawn.h"
#include "kernel/started_programs.h"
#include "win/kernel.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

// An environment block: "NAME=VALUE" texts, each ended by a zero, and one
// more zero after the last.
std::vector<std::string> environment_from_block(const char* block)
{
    std::vector<std::string> entries;
    // Each step passes one text and its zero. "A=1", zero, "B=2", zero, zero is read at 0 and 4
    // and ends at 8. A block that starts with a zero gives no entries.
    for (const char* entry = block; *entry; entry += entries.back().size() + 1)
        entries.emplace_back(entry);
    return entries;
}

bool directory_exists(const char* path)
{
    struct stat info;
    // stat follows links, so a link to a directory is accepted.
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

DWORD error_for_spawn(const SpawnResult& result, const std::string& program)
{
    int error = result.error;
    // A shortage of memory or processes means the same at every stage, so it is sorted out before
    // the stage is looked at.
    if (error == ENOMEM || error == EAGAIN)
        return ERROR_NOT_ENOUGH_MEMORY;
    switch (result.stage) {
    case SpawnResult::Stage::Directory:
        // The directory was checked before the spawn, but it can be gone by the time the child
        // enters it.
        return (error == ENOENT || error == ENOTDIR) ? DWORD(ERROR_PATH_NOT_FOUND)
                                                     : kernel::error_from_errno(error);
    case SpawnResult::Stage::Executing:
        if (error == ENOEXEC || error == EINVAL || error == ELIBBAD || error == EISDIR)
            return ERROR_BAD_FORMAT;
        // The file was there a moment ago: what is missing is what it needs
        // to run, such as the interpreter a script names.
        if (error == ENOENT && check_program_path(program).error == 0)
            return ERROR_BAD_FORMAT;
        // The arguments and environment together are too long for the system, which is down to
        // what the caller passed.
        if (error == E2BIG)
            return ERROR_INVALID_PARAMETER;
        return kernel::error_from_errno(error);
    default:
        return kernel::error_from_errno(error);
    }
}

BOOL fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

} // namespace

QAPI BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                         LPSECURITY_ATTRIBUTES processAttributes,
                         LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                         DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                         LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation)
{
    if (!processInformation || (!applicationName && !commandLine))
        return fail(ERROR_INVALID_PARAMETER);
    // The command line supplies the arguments even when an application name is given, so the first
    // word may differ from the file that runs.
    std::vector<std::string> words = split_command_line(commandLine ? commandLine : applicationName);
    if (words.empty())
        return fail(ERROR_INVALID_PARAMETER);

    std::optional<std::string> directory;
    // An empty directory counts as none given.
    if (currentDirectory && *currentDirectory) {
        // Comes before the program lookup, so a bad directory is the error reported when both are
        // wrong.
        if (!directory_exists(currentDirectory))
            return fail(ERROR_PATH_NOT_FOUND);
        directory = currentDirectory;
    }
    // A given application name is the program file itself, never searched for.
    ProgramLookup program = applicationName ? check_program_path(applicationName[0] == '/'
                                                      ? std::string(applicationName)
                                                      : current_directory() + "/" + applicationName)
                                            : find_program(words[0], directory);
    if (program.error)
        return fail(program.error);

    SpawnRequest request;
    request.program = program.path;
    // The words are moved away only here, because the lookup above still reads the first of them.
    request.arguments = std::move(words);
    // Without a block the child gets a snapshot of the current environment.
    request.environment = environment ? environment_from_block(static_cast<const char*>(environment))
                                      : environment_snapshot();
    request.directory = directory;

    bool show = startupInfo && (startupInfo->dwFlags & STARTF_USESHOWWINDOW);
    // Stays -1 when the spawn fails before there is a child, and then there is no show state to
    // forget.
    pid_t forked = -1;
    SpawnResult result = spawn_program(request, [&](pid_t pid) {
        // Kept before the program can run, so that its first window finds it.
        forked = pid;
        if (show)
            remember_show_state(pid, startupInfo->wShowWindow);
    });
    if (result.stage != SpawnResult::Stage::Started) {
        // The failed child's number is free again: another program may get it.
        if (forked > 0)
            forget_show_state(forked);
        return fail(error_for_spawn(result, request.program));
    }

    // Both handles share this object, so the thread counts as finished together with the process.
    auto object = std::make_shared<KernelObject>();
    pid_t pid = result.pid;
    processInformation->hProcess = HandleTable::the().open(object, HandleKind::Process);
    processInformation->hThread = HandleTable::the().open(object, HandleKind::Thread);
    processInformation->dwProcessId = DWORD(pid);
    // The main thread of a Linux process has the process's number.
    processInformation->dwThreadId = DWORD(pid);
    // The callback holds its own reference, so the object outlives the caller's handles if these
    // are closed first. The show state is forgotten before the object is finished, so whoever sees
    // the end finds it gone.
    watch_child(pid, [object, pid](DWORD code) {
        forget_show_state(pid);
        object->finish(code);
    });
    return TRUE;
}

QAPI BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode)
{
    // The shared pointer keeps the object alive for this call even if another thread closes the
    // handle meanwhile.
    std::shared_ptr<KernelObject> object = HandleTable::the().find(process, HandleKind::Process);
    if (!object)
        return fail(ERROR_INVALID_HANDLE);
    if (!exitCode)
        return fail(ERROR_INVALID_PARAMETER);
    *exitCode = object->exit_code();
    return TRUE;
}
