// A program opens as itself. A document opens with the default application
// of its MIME type (shared-mime-info, mimeapps.list and .desktop files, as
// GIO reads them), or else with the program that win.ini's [extensions]
// section names for its extension.
//
// Only GIO's content-type and application lookups are used here, never a
// GFile: those read the XDG databases directly, so no VFS module is loaded,
// no D-Bus service is started and nothing is spawned. Where GIO cannot be
// loaded, a document has no default application and the [extensions]
// section alone answers for it; a program still opens as itself.
#include "win/kernel.h"
#include "win/shellapi.h"

#include "kernel/program_search.h"
#include "shellapi/gio_library.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Any value above 32 means success.
constexpr ULONG_PTR found_program = 42;

// A string that GLib hands over, copied and freed.
std::string take_text(const shellapi::GioLibrary& gio, gchar* text)
{
    std::string copy = text ? text : "";
    gio.free(text);
    return copy;
}

HINSTANCE result_code(ULONG_PTR code)
{
    return HINSTANCE(code);
}

std::string document_path(const char* file, const char* directory)
{
    std::string path = file;
    if (path.find('/') == std::string::npos && directory && *directory) {
        path = directory;
        if (path.back() != '/')
            path += '/';
        path += file;
    }
    return path;
}

// The code for a file that stat() could not find: a missing directory on its
// way is "path not found", a missing last name "file not found".
ULONG_PTR missing_file_code(const std::string& path, int error)
{
    if (error == ENOTDIR)
        return SE_ERR_PNF;
    if (error == EACCES)
        return SE_ERR_ACCESSDENIED;
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return SE_ERR_FNF;
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info;
    if (stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return SE_ERR_PNF;
    return SE_ERR_FNF;
}

// The first bytes of a regular file, so that the type can be told from the
// content when the name does not tell it.
std::string file_head(const std::string& path)
{
    std::string head;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return head;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        head.resize(4096);
        ssize_t length;
        do
            length = read(fd, head.data(), head.size());
        while (length < 0 && errno == EINTR);
        head.resize(length > 0 ? size_t(length) : 0);
    }
    close(fd);
    return head;
}

std::string content_type_of(const shellapi::GioLibrary& gio, const std::string& path, const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return "inode/directory";
    std::string head = file_head(path);
    const guchar* data = head.empty() ? nullptr : reinterpret_cast<const guchar*>(head.data());
    return take_text(gio, gio.content_type_guess(path.c_str(), data, head.size(), nullptr));
}

// A program name resolved on PATH as a program is started; empty when it
// is not found there.
std::string resolve_program(const std::string& name)
{
    ProgramLookup found = find_program(name, std::nullopt);
    return found.error ? std::string() : found.path;
}

std::string default_application(const std::string& path, const struct stat& info)
{
    const shellapi::GioLibrary* gio = shellapi::gio_library();
    if (!gio)
        return {};
    std::string content_type = content_type_of(*gio, path, info);
    if (content_type.empty())
        return {};
    GAppInfo* app = gio->app_info_get_default_for_type(content_type.c_str(), FALSE);
    if (!app)
        return {};
    const char* executable = gio->app_info_get_executable(app);
    std::string program = executable && *executable ? resolve_program(executable) : std::string();
    gio->object_unref(app);
    return program;
}

// win.ini's [extensions] lines read "txt=notepad.exe ^.txt": the program is
// the first word of the command line.
std::string extension_program(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size())
        return {};
    // A first word that fills this buffer is too long for a result anyway.
    char line[2 * MAX_PATH];
    GetProfileStringA("extensions", name.c_str() + dot + 1, "", line, sizeof line);
    const char* start = line;
    while (*start == ' ' || *start == '\t')
        ++start;
    const char* end;
    if (*start == '"') {
        end = std::strchr(++start, '"');
        if (!end)
            end = start + std::strlen(start);
    } else {
        end = start + std::strcspn(start, " \t");
    }
    std::string program(start, end);
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return program;
    // A name that is not on PATH is given as it is written.
    std::string resolved = resolve_program(program);
    return resolved.empty() ? program : resolved;
}

std::string associated_program(const std::string& path, const struct stat& info)
{
    std::string program = default_application(path, info);
    return program.empty() ? extension_program(path) : program;
}

HINSTANCE give_result(const std::string& program, LPSTR result)
{
    // A path that does not fit is no answer at all: a cut path would name
    // some other file.
    if (program.empty() || program.size() >= MAX_PATH) {
        result[0] = 0;
        return result_code(SE_ERR_NOASSOC);
    }
    std::memcpy(result, program.c_str(), program.size() + 1);
    return result_code(found_program);
}

} // namespace

QAPI HINSTANCE FindExecutableA(LPCSTR file, LPCSTR directory, LPSTR result)
{
    if (!result) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return result_code(SE_ERR_NOASSOC);
    }
    result[0] = 0;
    if (!file || !*file) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return result_code(SE_ERR_FNF);
    }
    std::string path = document_path(file, directory);
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        ULONG_PTR code = missing_file_code(path, errno);
        SetLastError(code == SE_ERR_PNF ? ERROR_PATH_NOT_FOUND
                     : code == SE_ERR_FNF ? ERROR_FILE_NOT_FOUND
                                          : ERROR_ACCESS_DENIED);
        return result_code(code);
    }
    if (!S_ISDIR(info.st_mode) && access(path.c_str(), X_OK) == 0) {
        std::error_code ignored;
        std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
        return give_result(absolute.empty() ? path : absolute.string(), result);
    }
    return give_result(associated_program(path, info), result);
}
