/*
 * Loads a prepared settings file, changes the settings through ChangeInfo with scripted keys, runs
 * the exit sequence and compares the saved file byte for byte.
 */
#include "app/ExitSequence.h"
#include "app/Startup.h"
#include "console/Prompts.h"
#include "settings/ChangeInfo.h"
#include "store/SettingsFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace talvinor {
namespace {

// Low byte first: 36 goes in as 24 00 hex. Both offset and offset + 1 must lie inside the string.
void PutInt16(std::string& bytes, size_t offset, int16_t value) {
    bytes[offset] = static_cast<char>(value & 0xff);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}

// The changes made with F7 reach TALVINOR.DAT exactly where the record keeps them, and
// everything else in the file comes back as it was read.
TEST(SettingsAtExit, KeysDescriptionsAndPaletteAreWrittenWhereTheRecordKeepsThem) {
    test::FakeProgram f;
    std::string before(SettingsRecordSize, '\0');
    before[0] = 'P';
    before.replace(10, 25, "Police                   ");
    before.replace(35, 25, "Old text of key two      ");
    // Byte 276 lies between the palette (260 to 275) and the display type; a nonzero value there
    // shows whether it survives.
    before[276] = '\x5a';
    before.replace(277, 3, "CGA");
    test::WriteBytes(f.program.SettingsPath(), before);

    ASSERT_FALSE(LoadSettings(f.program.SettingsPath(), f.program.Settings));
    ApplyStartupPalette(f.program);
    ASSERT_TRUE(IsEga(f.program.Settings));

    FakeConsole& console = f.console;
    console.SetColours(Colour::White, Colour::Blue, 0);
    console.Type("U");
    // Key 4 is byte 3 and is stored as a capital A. Description n starts at byte 10 + 25 * (n -
    // 1), so key 2's is at 35 and key 5's at 110.
    console.Type("K").Line("4").Line("a");
    console.Type("D").Line("2").Line("Amateur Radio 2m Band Repeater"); // 30 characters
    console.Type("D").Line("5").Enter();
    console.Esc();
    ChangeInfo(f.program);
    console.Type("P5");
    ChangeInfo(f.program);
    console.Type("P1");
    ChangeInfo(f.program);
    // A key left over here would reach the back-up question ahead of the n.
    ASSERT_TRUE(console.keys.empty());

    console.Type("n"); // no back-up copy
    EXPECT_THROW(RunExitSequence(f.program), ProgramEnded);

    std::string expected = before;
    expected[3] = 'A';
    expected.replace(35, 25, "Amateur Radio 2m Band Rep");
    expected.replace(110, 25, std::string(25, ' '));
    const int16_t colours[] = {36, 0, 4, 9, 39, 8, 54, 63};
    for (size_t i = 0; i < 8; ++i) PutInt16(expected, 260 + 2 * i, colours[i]);
    expected.replace(277, 3, "EGA");
    EXPECT_EQ(test::ReadBytes(f.program.SettingsPath()), expected);
}

} // namespace
} // namespace talvinor
