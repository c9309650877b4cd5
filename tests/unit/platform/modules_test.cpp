/*
 * Checks loading, lookup, naming and unloading of modules, with shared objects standing behind
 * .dll names. A small library beside the test program supplies the procedures, and its full path
 * is derived from that of the running executable. Loads are counted per process, so each test
 * frees what it loads; a leftover reference would keep the library mapped and upset the tests that
 * expect a fresh one.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

using IntFunction = int (*)();

std::string executable()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Built beside the test programs.
std::string test_library()
{
    return std::filesystem::path(executable()).parent_path().string() + "/TestLib.so";
}

// Returns -1 when the name is not found, which differs from the answers the tests expect. The step
// through void (*)() is the form GCC accepts without a warning about mismatched function types.
int call(HMODULE module, const char* name)
{
    FARPROC procedure = GetProcAddress(module, name);
    return procedure ? reinterpret_cast<IntFunction>(reinterpret_cast<void (*)()>(procedure))() : -1;
}

} // namespace

TEST(Modules, LoadsByPathWithTheDllEndingMapped)
{
    // The directory holds Copied.so alone, so asking for Copied.DLL succeeds only if the ending is
    // mapped whatever its case. The module then reports the real file name.
    TempDir dir;
    std::filesystem::copy_file(test_library(), dir.file("Copied.so"));
    HMODULE module = LoadLibraryA(dir.file("Copied.DLL").c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(call(module, "test_lib_answer"), 42);
    char path[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(module, path, sizeof path), dir.file("Copied.so").size());
    EXPECT_EQ(std::string(path), dir.file("Copied.so"));
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, LoadsByNameBesideTheProgram)
{
    HMODULE by_name = LoadLibraryA("TestLib.Dll");
    ASSERT_NE(by_name, nullptr);
    // Loading by full path must reach the module already loaded by name. That makes two references
    // and two frees; GetModuleHandleA adds none.
    HMODULE by_path = LoadLibraryA(test_library().c_str());
    EXPECT_EQ(by_path, by_name);
    EXPECT_EQ(GetModuleHandleA("testlib.dll"), by_name);
    EXPECT_TRUE(FreeLibrary(by_path));
    EXPECT_TRUE(FreeLibrary(by_name));
}

TEST(Modules, FreeLibraryCountsAndUnloadsAtZero)
{
    HMODULE module = LoadLibraryA("TestLib.dll");
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(LoadLibraryA("TestLib.dll"), module);
    // The counter lives in the library's own data. Going from 1 to 2 shows the same instance is
    // still mapped, and 1 again after the reload below shows it was really unloaded.
    EXPECT_EQ(call(module, "test_lib_count_calls"), 1);
    EXPECT_TRUE(FreeLibrary(module));
    // Still loaded once.
    EXPECT_EQ(call(module, "test_lib_count_calls"), 2);
    EXPECT_TRUE(FreeLibrary(module));

    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, "test_lib_answer"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA("TestLib.dll"), nullptr);

    HMODULE again = LoadLibraryA("TestLib.dll");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(call(again, "test_lib_count_calls"), 1);
    FreeLibrary(again);
}

TEST(Modules, GetProcAddressFindsOnlyTheModulesOwnNames)
{
    HMODULE module = LoadLibraryA("TestLib.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "test_lib_answer"), nullptr);
    // A plain dlsym on the handle also searches dependencies and would find malloc, so the lookup
    // has to rule that out. The ordinal is a number rather than text, which is why failures print
    // the reason instead of the name.
    struct Case {
        LPCSTR name;
        const char* why;
    } cases[] = {
        { "no_such_procedure", "unknown" },
        { "malloc", "defined by a library it depends on" },
        { MAKEINTRESOURCEA(1), "an ordinal" },
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(module, c.name), nullptr) << c.why;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND)) << c.why;
    }
    FreeLibrary(module);
}

TEST(Modules, MissingLibraryFails)
{
    TempDir dir;
    for (std::string name : { std::string("NoSuchLib.dll"), dir.file("Absent.dll") }) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(name.c_str()), nullptr) << name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND)) << name;
    }
}

TEST(Modules, FileThatIsNoLibraryFails)
{
    TempDir dir;
    // The file exists under the mapped name, so the failure is about its content and has a
    // different error from a missing library.
    dir.write("Broken.so", "not a shared object");
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(dir.file("Broken.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_EXE_FORMAT));
}

TEST(Modules, TheProgramItself)
{
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), program);
    std::string expected = executable();

    char path[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), expected.size());
    EXPECT_EQ(std::string(path), expected);
    // Freeing the program reports success but must leave its handle valid.
    EXPECT_TRUE(FreeLibrary(program));
    EXPECT_EQ(GetModuleHandleA(nullptr), program);

    // Cut to the buffer, with the full size as the result.
    char small[8];
    SetLastError(0);
    // The result is the buffer size, 8, although seven characters and the zero were stored.
    EXPECT_EQ(GetModuleFileNameA(program, small, sizeof small), 8u);
    EXPECT_EQ(std::string(small), expected.substr(0, 7));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
}
