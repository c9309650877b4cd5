// A private directory for one test, removed with everything in it at the end.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // The path of a file inside the directory.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string m_path;
};

// A TempDir that is also the Windows directory (QUORVEL_WINDIR) while it lives.
class TempWindowsDir : public TempDir {
public:
    TempWindowsDir();
    ~TempWindowsDir();

private:
    std::string m_old;
    bool m_had_old = false;
};

// The directory of the small programs that tests start (tests/helpers).
std::string helper_program(const std::string& name);
