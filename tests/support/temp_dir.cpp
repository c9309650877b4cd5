/*
 * Gives a test its own directory and, with TempWindowsDir, points QUORVEL_WINDIR at it. The
 * derived destructor runs first, so the variable is restored before the directory goes.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // Errors are collected here and dropped, so that these calls don't throw from a destructor.
    std::error_code ignored;
    // A test may have taken away the write bit to make a read-only directory.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void TempDir::write(const std::string& name, const std::string& content) const
{
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TempDir::read(const std::string& name) const
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempDir::exists(const std::string& name) const
{
    return std::filesystem::exists(file(name));
}

TempWindowsDir::TempWindowsDir()
{
    if (const char* old = std::getenv("QUORVEL_WINDIR")) {
        // Copied, because setenv may invalidate the pointer from getenv.
        m_old = old;
        m_had_old = true;
    }
    setenv("QUORVEL_WINDIR", path().c_str(), 1);
}

TempWindowsDir::~TempWindowsDir()
{
    // A variable that was unset is removed again, not left empty.
    if (m_had_old)
        setenv("QUORVEL_WINDIR", m_old.c_str(), 1);
    else
        unsetenv("QUORVEL_WINDIR");
}

std::string helper_program(const std::string& name)
{
    const char* dir = std::getenv("QUORVEL_TEST_HELPERS");
    return std::string(dir ? dir : "tests") + "/" + name;
}
