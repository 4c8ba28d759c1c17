/*
 * Checks that the 280-byte settings record is loaded and saved byte for byte, and that its stored
 * palette reaches the display at start. RecordBytes builds the file by hand, so the layout is held
 * against bytes that do not come from the code under test. The palette tests fill the record,
 * install the PaletteTrap entry and only then call ApplyStartupPalette. A refusal by the display
 * comes out of that call as ContinueAfterPaletteStep, with the display type already turned to CGA.
 */
#include "store/SettingsFile.h"

#include "app/Startup.h"
#include "core/ControlFlow.h"
#include "core/ErrorTrap.h"
#include "support/TestSupport.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace talvinor {
namespace {

using test::FakeProgram;
using test::ReadBytes;
using test::WriteBytes;
namespace fs = std::filesystem;

using Colours = std::array<int16_t, 8>;

// A record put together byte by byte: keys "ABCDEFGHIJ", description k "Key k" blank-filled,
// the palette, the reserved byte and the display type.
std::string RecordBytes(const Colours& colours, char reserved = '\x5a', const std::string& type = "EGA") {
    // The parts add up to 10 key characters, 10 times 25 of description, 8 times 2 of colours, 1
    // reserved byte and 3 of type: 280.
    std::string bytes = "ABCDEFGHIJ";
    for (int k = 1; k <= 10; ++k) {
        std::string text = "Key " + std::to_string(k);
        // "Key 1" gets 20 blanks and "Key 10" gets 19, so both fill 25 characters.
        bytes += text + std::string(25 - text.size(), ' ');
    }
    for (int16_t c : colours) {
        // Low byte first. Going through uint16_t keeps the bits of a negative colour and shifts in
        // zeros: -2 is 0xFFFE and is written as FE FF.
        bytes += static_cast<char>(static_cast<uint16_t>(c) & 0xff);
        bytes += static_cast<char>(static_cast<uint16_t>(c) >> 8);
    }
    return bytes + reserved + type;
}

// Colours for attributes 1 to 6, 14 and 15, in that order. The second, for attribute 2, is 1 and
// not 0, so this choice does not bring the default palette back.
const Colours ChoiceFour = {0, 1, 56, 0, 50, 48, 52, 54};

std::string Text(const auto& chars) { return std::string(chars.begin(), chars.end()); }

TEST(SettingsFile, FieldsSitAtTheirOffsets) {
    FakeProgram f;
    std::string bytes = RecordBytes({1, 2, 3, 4, 5, 6, 14, -2});
    ASSERT_EQ(bytes.size(), 280u);
    WriteBytes(f.program.SettingsPath(), bytes);
    ASSERT_FALSE(LoadSettings(f.program.SettingsPath(), f.program.Settings));
    const SettingsRecord& s = f.program.Settings;
    // Keys count from 1 here while the KeyCharacters array counts from 0, so key 10 is the last of
    // the ten characters.
    EXPECT_EQ(KeyCharacter(s, 1), 'A');
    EXPECT_EQ(KeyCharacter(s, 10), 'J');
    EXPECT_EQ(KeyDescription(s, 2), "Key 2                    ");
    EXPECT_EQ(KeyDescription(s, 10), "Key 10                   ");
    EXPECT_EQ(s.PaletteColours, (Colours{1, 2, 3, 4, 5, 6, 14, -2}));
    EXPECT_EQ(s.Reserved, 0x5a);
    EXPECT_EQ(Text(s.DisplayType), "EGA");
}

TEST(SettingsFile, MissingEmptyShortAndLongFiles) {
    const std::string full = RecordBytes(ChoiceFour);
    const struct {
        const char* name;
        std::optional<std::string> file; // nullopt: no file at all
        std::string record;              // what the in-memory record holds afterwards
        std::string fileAfter;
    } cases[] = {
        {"missing", std::nullopt, std::string(280, '\0'), ""},
        {"empty", "", std::string(280, '\0'), ""},
        {"100 bytes", full.substr(0, 100), full.substr(0, 100) + std::string(180, '\0'), full.substr(0, 100)},
        {"300 bytes", full + std::string(20, 'x'), full, full + std::string(20, 'x')},
    };
    for (const auto& c : cases) {
        FakeProgram f;
        if (c.file) WriteBytes(f.program.SettingsPath(), *c.file);
        ASSERT_FALSE(LoadSettings(f.program.SettingsPath(), f.program.Settings)) << c.name;
        // The file must be there even in the row that wrote none, so it is the load that creates
        // it.
        ASSERT_TRUE(fs::is_regular_file(f.program.SettingsPath())) << c.name;
        EXPECT_EQ(test::SettingsBytes(f.program.Settings), c.record) << c.name;
        EXPECT_EQ(ReadBytes(f.program.SettingsPath()), c.fileAfter) << c.name << ": loading changes nothing";
        // Whatever was read, the save is the one record, the reserved byte as read.
        ASSERT_FALSE(SaveSettings(f.program.SettingsPath(), f.program.Settings)) << c.name;
        // The 100-byte file shows the difference: it is still 100 bytes after the load, and 280
        // after the save, the last 180 of them zero.
        EXPECT_EQ(ReadBytes(f.program.SettingsPath()), c.record) << c.name;
    }
}

TEST(SettingsFile, ReadOnlyFileLoadsAndItsSaveFailsCleanly) {
    FakeProgram f;
    std::string bytes = RecordBytes(ChoiceFour);
    WriteBytes(f.program.SettingsPath(), bytes);
    fs::permissions(f.program.SettingsPath(), fs::perms::owner_read | fs::perms::group_read);
    ASSERT_FALSE(LoadSettings(f.program.SettingsPath(), f.program.Settings));
    EXPECT_EQ(KeyCharacter(f.program.Settings, 3), 'C');

    // With the record changed in memory, a save that went through after all would show, as the
    // file would begin with Z instead of A.
    f.program.Settings.KeyCharacters[0] = 'Z';
    auto error = SaveSettings(f.program.SettingsPath(), f.program.Settings);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, "TALVINOR.DAT");
    EXPECT_EQ(ReadBytes(f.program.SettingsPath()), bytes);
    // One entry in the folder is the settings file alone, so the refused save left no temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.folder.path()), fs::directory_iterator()), 1);
}

TEST(SettingsFile, SomethingThatCannotBeReadIsAnError) {
    FakeProgram folder;
    fs::create_directory(folder.program.SettingsPath());
    auto error = LoadSettings(folder.program.SettingsPath(), folder.program.Settings);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, "TALVINOR.DAT");
    EXPECT_EQ(error->reason, "Is a directory");

    // A file the user may not read. The superuser may read anything, so the check runs as nobody.
    FakeProgram f;
    WriteBytes(f.program.SettingsPath(), RecordBytes(ChoiceFour));
    fs::permissions(f.program.SettingsPath(), fs::perms::none);
    // Opened to everyone so that user 65534 can get through the folder; otherwise "Permission
    // denied" could come from the folder and prove nothing about the file.
    fs::permissions(f.folder.path(), fs::perms::all);
    bool root = geteuid() == 0;
    if (root) {
        // Only the effective user changes. The real one is still root, which is what allows the
        // way back below.
        ASSERT_EQ(seteuid(65534), 0);
    }
    error = LoadSettings(f.program.SettingsPath(), f.program.Settings);
    // Root again before the result is checked, so that a failed check cannot leave the later tests
    // running as nobody.
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, "Permission denied");
}

// ApplyStartupPalette on a display with a palette: the eight attributes in order, then the
// default palette back when attribute 2 is at colour 0.
TEST(StartupPalette, AppliesTheStoredPalette) {
    const struct {
        const char* name;
        Colours colours;
        Palette palette;
        // One change for each of the eight attributes, and a ninth when the default palette is
        // brought back.
        size_t changes;
    } cases[] = {
        {"new file", {}, DefaultPalette, 9},
        {"attribute 2 at 0", {9, 0, 10, 11, 12, 13, 14, 15}, DefaultPalette, 9},
        {"choice 4", ChoiceFour, {0, 0, 1, 56, 0, 50, 48, 7, 56, 57, 58, 59, 60, 61, 52, 54}, 8},
    };
    for (const auto& c : cases) {
        FakeProgram f;
        f.program.Settings.PaletteColours = c.colours;
        // Starts from the other type, so the EGA checked below must have been set by
        // ApplyStartupPalette.
        SetDisplayType(f.program.Settings, "CGA");
        InstallTrap(f.program, TrapEntry::PaletteTrap);
        ApplyStartupPalette(f.program);
        EXPECT_EQ(f.console.CurrentPalette(), c.palette) << c.name;
        EXPECT_EQ(Text(f.program.Settings.DisplayType), "EGA") << c.name;
        ASSERT_EQ(f.console.paletteChanges.size(), c.changes) << c.name;
        // Change k re-maps the k-th attribute of the record, one after the other.
        for (size_t k = 0; k < 8; ++k)
            EXPECT_EQ(f.console.paletteChanges[k][PaletteAttributes[k]], c.colours[k]) << c.name << " " << k;
    }
}

TEST(StartupPalette, RefusalMeansCgaAndThePaletteIsWrittenBackUnchanged) {
    FakeProgram f;
    WriteBytes(f.program.SettingsPath(), RecordBytes(ChoiceFour));
    ASSERT_FALSE(LoadSettings(f.program.SettingsPath(), f.program.Settings));
    f.console.paletteAvailable = false;
    InstallTrap(f.program, TrapEntry::PaletteTrap);
    EXPECT_THROW(ApplyStartupPalette(f.program), ContinueAfterPaletteStep);
    EXPECT_EQ(Text(f.program.Settings.DisplayType), "CGA");
    EXPECT_TRUE(f.console.paletteChanges.empty());
    EXPECT_EQ(f.console.CurrentPalette(), DefaultPalette);

    ASSERT_FALSE(SaveSettings(f.program.SettingsPath(), f.program.Settings));
    // Only the three characters of the type differ from the file that was loaded.
    EXPECT_EQ(ReadBytes(f.program.SettingsPath()), RecordBytes(ChoiceFour, '\x5a', "CGA"));
}

TEST(StartupPalette, AColourTheDisplayRefusesStopsAtOnce) {
    FakeProgram f;
    // EGA colours run from 0 to 63, so the third change, 64 for attribute 3, is refused. Attribute
    // 2 is at 0, which would bring the default palette back if all eight changes went through; the
    // checks below show that this step is not reached.
    f.program.Settings.PaletteColours = {9, 0, 64, 11, 12, 13, 14, 15};
    InstallTrap(f.program, TrapEntry::PaletteTrap);
    EXPECT_THROW(ApplyStartupPalette(f.program), ContinueAfterPaletteStep);
    EXPECT_EQ(Text(f.program.Settings.DisplayType), "CGA");
    // Attributes 1 and 2 stay re-mapped; the default palette is not brought back.
    ASSERT_EQ(f.console.paletteChanges.size(), 2u);
    EXPECT_EQ(f.console.CurrentPalette()[1], 9);
    EXPECT_EQ(f.console.CurrentPalette()[2], 0);
    EXPECT_EQ(f.console.CurrentPalette()[3], DefaultPalette[3]);
}

} // namespace
} // namespace talvinor
