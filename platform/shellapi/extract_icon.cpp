// ExtractIconA: the icons of a file, numbered from 0. Icon files give each
// image of their directory, programs and libraries of the platform each icon
// group of their resources; PNG and XPM images, .desktop files (their Icon)
// and programs that an application entry starts give one icon. Every icon
// comes out at 32 by 32.
#include "gdi/icon.h"
#include "gdi/xpm.h"
#include "kernel/program_search.h"
#include "shellapi/desktop_icons.h"
#include "shellapi/ico_file.h"
#include "shellapi/icon_cache.h"
#include "shellapi/pe_resources.h"
#include "win/shellapi.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kIconSize = 32;
// Larger icon, image and .desktop files are taken for damaged ones.
constexpr off_t kMaxWholeFile = off_t(16) << 20;
// Returned for a file that exists but is of no kind that has icons; null stands for an icon that
// could not be had.
const HICON kNotAnIconFile = reinterpret_cast<HICON>(1);

// Owns one descriptor for its lifetime. Copying is ruled out because two owners would close the
// same descriptor twice.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~OpenFile()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool is_open() const { return m_fd >= 0; }

    // Returns how many bytes were read, which is less than `length` at the end of the file or
    // after an error. pread leaves the file position alone, so calls may come in any order.
    size_t read_at(uint64_t offset, size_t length, uint8_t* out) const
    {
        size_t done = 0;
        while (done < length) {
            ssize_t got = pread(m_fd, out + done, length - done, off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += size_t(got);
        }
        return done;
    }

    std::vector<uint8_t> read(uint64_t offset, size_t length) const
    {
        std::vector<uint8_t> bytes(length);
        // Cuts the vector to what was really read, so no zero padding is taken for file contents.
        bytes.resize(read_at(offset, length, bytes.data()));
        return bytes;
    }

private:
    int m_fd;
};

// An image at the icon size: a square one scaled, any other fitted in and
// centred.
gdi::SurfacePtr icon_sized(gdi::SurfacePtr image)
{
    // Null passes through, which lets ExtractIconA test for failure once, after the scaling.
    if (!image)
        return nullptr;
    int width = cairo_image_surface_get_width(image.get());
    int height = cairo_image_surface_get_height(image.get());
    if (width == kIconSize && height == kIconSize)
        return image;
    if (width == height)
        return gdi::SurfacePtr(gdi::scaled_surface(image.get(), kIconSize, kIconSize));
    // An image of 64 by 16 becomes 32 by 8 and is painted at (0, 12). One of 100 by 1 would come
    // to a height of 0, which max raises to 1.
    int fitted_width = width > height ? kIconSize : std::max(1, width * kIconSize / height);
    int fitted_height = width > height ? std::max(1, height * kIconSize / width) : kIconSize;
    gdi::SurfacePtr fitted(gdi::scaled_surface(image.get(), fitted_width, fitted_height));
    gdi::SurfacePtr icon(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kIconSize, kIconSize));
    cairo_t* cr = cairo_create(icon.get());
    cairo_set_source_surface(cr, fitted.get(), (kIconSize - fitted_width) / 2, (kIconSize - fitted_height) / 2);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo may hold drawing back; the flush makes the pixels complete for code that reads them
    // directly.
    cairo_surface_flush(icon.get());
    return icon;
}

gdi::SurfacePtr decode_entries(const std::vector<shellapi::IconEntry>& entries)
{
    const shellapi::IconEntry* best = shellapi::best_icon_entry(entries, kIconSize);
    return best ? shellapi::decode_icon_image(best->data) : nullptr;
}

gdi::SurfacePtr decode_image(const std::vector<uint8_t>& bytes)
{
    if (shellapi::looks_like_png(bytes))
        return shellapi::decode_png(bytes);
    if (shellapi::looks_like_ico(bytes))
        return decode_entries(shellapi::read_ico_entries(bytes));
    // What is neither PNG nor an icon file is tried as XPM text, and gives null when that fails
    // too.
    std::optional<gdi::XpmImage> xpm =
        gdi::read_xpm_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return xpm ? std::move(xpm->surface) : nullptr;
}

// The image of a PNG, XPM or icon file (its best image).
gdi::SurfacePtr read_image_file(const std::string& path)
{
    OpenFile file(path);
    struct stat info;
    // The size is checked before the read, which allocates the whole file at once.
    if (!file.is_open() || stat(path.c_str(), &info) != 0 || info.st_size > kMaxWholeFile)
        return nullptr;
    std::vector<uint8_t> bytes = file.read(0, size_t(info.st_size));
    // The lookup goes by the file's bytes and not by its path, so a file with new contents is not
    // answered with its old image. Failed decodings are not remembered and are tried again.
    if (cairo_surface_t* remembered = shellapi::remembered_image(bytes))
        return gdi::SurfacePtr(remembered);
    gdi::SurfacePtr image = decode_image(bytes);
    if (image)
        shellapi::remember_image(bytes, image.get());
    return image;
}

bool has_extension(const std::string& path, const char* extension)
{
    size_t length = strlen(extension);
    // Case is ignored, so "A.ICO" matches ".ico". A path that is nothing but the extension does
    // not count.
    return path.size() > length && strcasecmp(path.c_str() + path.size() - length, extension) == 0;
}

// Extensions that promise icons: such a file whose contents we cannot read
// is damaged rather than a file without icons.
bool promises_icons(const std::string& path)
{
    for (const char* extension : {".ico", ".cur", ".exe", ".dll", ".icl", ".cpl", ".scr", ".png", ".xpm",
                                  ".desktop"})
        if (has_extension(path, extension))
            return true;
    return false;
}

// What a file offers: how many icons, and each of them on demand.
class FileIcons {
public:
    enum class Kind { NoIcons, Icons };

    explicit FileIcons(const std::string& path)
        : m_path(path)
    {
        // Called in the body, when the default initialisers of all members have run; from the
        // initialiser list, the format and count it sets would be overwritten by them.
        m_kind = classify();
    }

    Kind kind() const { return m_kind; }
    size_t count() const { return m_count; }

    gdi::SurfacePtr image(size_t index)
    {
        // An index below m_count also means that the data for m_format is there: m_pe holds a
        // value, or m_single an image.
        if (index >= m_count)
            return nullptr;
        switch (m_format) {
        case Format::Ico: {
            // The index names one image of the directory as it stands, whereas a group of a
            // program is searched for the entry that suits 32 pixels best.
            std::vector<shellapi::IconEntry> entries = shellapi::read_ico_entries(m_bytes);
            return shellapi::decode_icon_image(entries[index].data);
        }
        case Format::Pe:
            return decode_entries(m_pe->group(index));
        case Format::Single:
            // The image is moved out, so it can be asked for once.
            return std::move(m_single);
        case Format::None:
            break;
        }
        return nullptr;
    }

    gdi::SurfacePtr image_with_id(uint16_t id) const
    {
        return m_format == Format::Pe ? decode_entries(m_pe->group_with_id(id)) : nullptr;
    }

private:
    enum class Format { None, Ico, Pe, Single };

    // Goes by the contents first, then by the extension, then by the execute permission.
    // Kind::Icons with a count of 0 is a possible result: ExtractIconA then returns null and not
    // kNotAnIconFile.
    Kind classify()
    {
        struct stat info;
        if (stat(m_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return Kind::NoIcons;
        OpenFile file(m_path);
        if (!file.is_open())
            return Kind::Icons;
        // The first 64 bytes are enough for these tests, so a large file is not loaded just to
        // learn its format.
        std::vector<uint8_t> start = file.read(0, 64);
        if (shellapi::looks_like_ico(start)) {
            // A larger file leaves m_bytes empty, and the entries are then read from no bytes.
            if (info.st_size <= kMaxWholeFile)
                m_bytes = file.read(0, size_t(info.st_size));
            m_format = Format::Ico;
            m_count = shellapi::read_ico_entries(m_bytes).size();
            return Kind::Icons;
        }
        if (shellapi::looks_like_pe(start)) {
            m_pe = shellapi::PeIcons::read(
                [&](uint64_t offset, size_t length, uint8_t* out) { return file.read_at(offset, length, out); });
            m_format = Format::Pe;
            m_count = m_pe ? m_pe->group_count() : 0;
            return Kind::Icons;
        }
        std::string_view text(reinterpret_cast<const char*>(start.data()), start.size());
        if (shellapi::looks_like_png(start) || gdi::is_xpm_text(text) || has_extension(m_path, ".xpm"))
            return single(m_path);
        // The Icon value of the entry leads to an image file; an empty string from either step
        // ends in single() as a count of 0.
        if (has_extension(m_path, ".desktop"))
            return single(shellapi::icon_image_file(shellapi::desktop_file_icon(m_path)));
        if (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) {
            // Application entries are stored under program paths with their links resolved and
            // compared as text, so a link such as /usr/bin/x must be resolved first.
            std::string program = real_path(m_path);
            return single(shellapi::icon_image_file(shellapi::program_icon_name(program)));
        }
        return promises_icons(m_path) ? Kind::Icons : Kind::NoIcons;
    }

    // One icon when the image file can be read.
    Kind single(const std::string& image_file)
    {
        m_format = Format::Single;
        if (!image_file.empty())
            m_single = read_image_file(image_file);
        m_count = m_single ? 1 : 0;
        return Kind::Icons;
    }

    static std::string real_path(const std::string& path)
    {
        // realpath allocates the result with malloc, hence the copy and the free. When it fails,
        // the path is used as given.
        char* real = realpath(path.c_str(), nullptr);
        if (!real)
            return path;
        std::string result(real);
        free(real);
        return result;
    }

    std::string m_path;
    Kind m_kind = Kind::NoIcons;
    Format m_format = Format::None;
    size_t m_count = 0;
    // classify() fills at most one of these three, the one that belongs to m_format.
    std::vector<uint8_t> m_bytes;
    std::optional<shellapi::PeIcons> m_pe;
    gdi::SurfacePtr m_single;
};

// A bare program name that is no file here is looked for on PATH, so that a
// program given as "xterm" shows its icon.
std::string icon_file_path(const char* file)
{
    std::string path(file);
    if (path.find('/') != std::string::npos || access(path.c_str(), F_OK) == 0)
        return path;
    ProgramLookup found = find_program(path, std::nullopt);
    // When the search fails the bare name goes back, and the stat in ExtractIconA reports the
    // error.
    return found.error == 0 ? found.path : path;
}

} // namespace

QAPI HICON ExtractIconA(HINSTANCE instance, LPCSTR file, UINT index)
{
    if (!file || !*file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string path = icon_file_path(file);
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        // ENOTDIR means that a part before the last name is no directory; other failures count as
        // a missing file.
        SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    FileIcons icons(path);
    // Asks for the count, returned as a number in the handle's place. It is tested before the
    // kind, so a file without icons answers 0 here and not 1.
    if (index == UINT(-1))
        return reinterpret_cast<HICON>(uintptr_t(icons.count()));
    if (icons.kind() == FileIcons::Kind::NoIcons)
        return kNotAnIconFile;
    // Other negative numbers name a group by its resource number.
    UINT id = 0u - index;
    // An index of -5 arrives as 0xFFFFFFFB, and 0 minus that is 5, the resource number. Numbers
    // above 0xFFFF do not fit an id and give null. Number 1 cannot be asked for this way, since -1
    // means the count.
    gdi::SurfacePtr image = index >= 0x80000000u ? (id <= 0xFFFF ? icons.image_with_id(uint16_t(id)) : nullptr)
                                                 : icons.image(index);
    image = icon_sized(std::move(image));
    if (!image)
        return nullptr;
    // release() gives the surface up to the new icon, so it is not freed here. The point is the
    // middle, (16, 16).
    return gdi::create_icon(image.release(), POINT{kIconSize / 2, kIconSize / 2}, false);
}
