#pragma once
// What every fuzz target shares: a private folder for the data files, and a check that stops
// the run with a message when a property fails, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace talvinor::fuzz {

// One folder under the system's temporary folder for the whole run, removed at its end.
class PrivateFolder {
public:
    PrivateFolder() {
        // In memory where the system has it: every save is flushed to the disk, which would
        // make the disk, not the program, what a run measures.
        std::error_code error;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "talvinor-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void Check(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "property failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void WriteWhole(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out), "the input file could be written");
}

inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace talvinor::fuzz

namespace talvinor::fuzz {

// What the renderer sends may hold control sequences of its own (CSI ... final) and text,
// and nothing else: no raw control byte of any kind, no C1 control, no broken UTF-8. With
// `scrolls`, also the scroll controls a terminal description may give (line feed, reverse
// index).
inline void CheckTerminalBytes(std::string_view out, bool scrolls = false) {
    size_t i = 0;
    while (i < out.size()) {
        auto b = static_cast<unsigned char>(out[i]);
        if (scrolls && (b == '\n' || (b == 0x1B && i + 1 < out.size() && out[i + 1] == 'M'))) {
            i += b == '\n' ? 1 : 2;
            continue;
        }
        if (b == 0x1B) {
            Check(i + 1 < out.size() && out[i + 1] == '[', "only CSI sequences are sent");
            i += 2;
            while (i < out.size() && static_cast<unsigned char>(out[i]) >= 0x20 &&
                   static_cast<unsigned char>(out[i]) <= 0x3F)
                ++i;
            Check(i < out.size() && static_cast<unsigned char>(out[i]) >= 0x40 &&
                      static_cast<unsigned char>(out[i]) <= 0x7E,
                  "every CSI sequence is complete");
            ++i;
            continue;
        }
        Check(b >= 0x20 && b != 0x7F, "no raw control byte reaches the terminal");
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        Check(length > 0 && i + length <= out.size(), "text is whole UTF-8");
        char32_t cp = b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            auto c = static_cast<unsigned char>(out[i + k]);
            Check((c & 0xC0) == 0x80, "text is whole UTF-8");
            cp = (cp << 6) | (c & 0x3F);
        }
        Check(cp >= 0xA0, "no C1 control reaches the terminal");
        i += length;
    }
}

} // namespace talvinor::fuzz
