// Reading one key of a settings file of 100 keys in five sections, as the
// shell does at every event.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Lives for one benchmark: the constructor writes the file and the destructor removes its
// directory. The cases create it outside the timed loop.
class SettingsFile {
public:
    SettingsFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer.
        if (mkdtemp(pattern.data()))
            m_directory = pattern;
        // Set before the first read, because the cases name the file without a directory.
        setenv("QUORVEL_WINDIR", m_directory.c_str(), 1);
        const char* sections[] = { "QuorMenu", "QuorFont", "QuorSize", "QuorHotKey", "Quorvel" };
        std::string text = "; settings\r\n";
        for (int s = 0; s < 5; ++s) {
            text += std::string("[") + sections[s] + "]\r\n";
            // Values tell both section and key: section 3, key 17 holds 3017, and section 4, key
            // 19 holds 4019. A read from the wrong section therefore shows.
            for (int k = 0; k < 20; ++k)
                text += "SettingNumber" + std::to_string(k) + "=" + std::to_string(s * 1000 + k) + "\r\n";
            text += "\r\n";
        }
        // Binary mode keeps the line ends exactly as built above.
        std::FILE* file = std::fopen((m_directory + "/Quorvel.Ini").c_str(), "wb");
        if (file) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
    }
    ~SettingsFile()
    {
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing out of the
        // destructor.
        std::filesystem::remove_all(m_directory, ignored);
    }

private:
    std::string m_directory;
};

void ProfileReadString(benchmark::State& state)
{
    SettingsFile settings;
    char buffer[256];
    for (auto _ : state) {
        // The section is written as "QuorHotKey", so this also relies on names matching in any
        // case. The value is 3017, hence a count of 4 without the closing null.
        DWORD count = GetPrivateProfileStringA("quorhotkey", "SettingNumber17", "", buffer,
                                               sizeof buffer, "Quorvel.Ini");
        benchmark::DoNotOptimize(count);
        if (count != 4)
            state.SkipWithError("the key was not read");
    }
}
BENCHMARK(ProfileReadString)->Unit(benchmark::kMicrosecond);

void ProfileReadInt(benchmark::State& state)
{
    SettingsFile settings;
    for (auto _ : state) {
        // The default of -1 becomes the largest UINT, which can't be mistaken for the expected
        // 4019.
        UINT value = GetPrivateProfileIntA("Quorvel", "SettingNumber19", -1, "Quorvel.Ini");
        benchmark::DoNotOptimize(value);
        if (value != 4019)
            state.SkipWithError("the key was not read");
    }
}
BENCHMARK(ProfileReadInt)->Unit(benchmark::kMicrosecond);

} // namespace
