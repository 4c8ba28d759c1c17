#pragma once
// Helpers of the tests: a private folder for the data files, whole-file reads and writes, and
// the bytes the data files hold.

#include "console/FakeConsole.h"
#include "core/Program.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace talvinor::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// What TALVI.DAT holds for `entries`, and TALVINOR.DAT for `settings`.
std::string RecordBytes(const std::vector<FrequencyEntry>& entries);
std::string SettingsBytes(const SettingsRecord& settings);

// Short-cut key k (1-10): its character, and its description cut or blank-filled to 25.
void SetKey(SettingsRecord& settings, int k, char c, std::string_view description);

// A program on a fake console, its files in a folder of its own.
struct FakeProgram {
    TempFolder folder;
    FakeConsole console;
    Program program{console, folder.path()};
};

} // namespace talvinor::test
