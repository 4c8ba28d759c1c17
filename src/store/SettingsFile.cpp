#include "store/SettingsFile.h"

#include "store/AtomicFile.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace talvinor {

std::optional<FileError> LoadSettings(Program& program) {
    // Whatever the file lacks reads as zero; whatever it holds beyond one record is not used.
    SettingsRecord record{};
    auto error = ReadOrCreate(program.SettingsPath(), [&](uint64_t length) {
        size_t bytes = static_cast<size_t>(std::min<uint64_t>(length, sizeof(SettingsRecord)));
        return std::span<char>(reinterpret_cast<char*>(&record), bytes);
    });
    if (error) return error;
    program.Settings = record;
    return std::nullopt;
}

// A refusal goes to the trap in force (PaletteTrap at start-up), which records "CGA" and goes
// on after this step; so "EGA" is set only when every change went through.
void ApplyStartupPalette(Program& program) {
    Console& console = program.console;
    const auto& colours = program.Settings.PaletteColours;
    for (size_t i = 0; i < PaletteAttributes.size(); ++i)
        console.SetPaletteSlot(PaletteAttributes[i], colours[i]);
    // Attribute 2 at colour 0 marks a record that keeps the display's own palette.
    if (colours[1] == 0) console.ResetPalette();
    SetDisplayType(program.Settings, "EGA");
}

std::optional<FileError> SaveSettings(Program& program) {
    std::string_view bytes(reinterpret_cast<const char*>(&program.Settings), sizeof(SettingsRecord));
    return ReplaceFile(program.SettingsPath(), bytes);
}

} // namespace talvinor
