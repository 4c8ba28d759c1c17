// Adding, editing and deleting entries on a real terminal, down to the bytes of TALVI.DAT.

#include "store/FrequencyEntry.h"
#include "store/SettingsRecord.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace talvinor::test {
namespace {

// Key 1 is R for "Repeater output"; the other nine were never set.
void WriteSettings(const TempFolder& folder) {
    SettingsRecord settings{};
    SetKey(settings, 1, 'R', "Repeater output");
    SetDisplayType(settings, "EGA");
    WriteBytes(folder / "TALVINOR.DAT", SettingsBytes(settings));
}

bool WaitForMainScreen(PtySession& s) { return s.WaitForText(7, 12, " Frequency ", 10s); }

// F3 on the highlighted entry, answered Y.
void DeleteCurrent(PtySession& s) {
    s.Settle();
    s.Key("F3");
    ASSERT_TRUE(s.WaitForText(5, 30, "Are you sure? (y/n)"));
    EXPECT_TRUE(s.Blinking(3, 37));
    s.Send("y");
}

TEST(EntriesE2E, AddEditAndDeleteReachTheFileExactly) {
    TempFolder folder;
    WriteSettings(folder);
    PtySession s(In(folder.path()));
    ASSERT_TRUE(ReachMainScreen(s));

    s.Key("F1");
    ASSERT_TRUE(s.WaitForText(2, 35, "ADD  ENTRIES"));
    ASSERT_TRUE(s.WaitForText(5, 29, "There are now 0 entries"));
    s.TypeLine("146.52");
    s.TypeLine("Calling");
    s.TypeLine("121.5");
    s.TypeLine("r"); // the short-cut key
    ASSERT_TRUE(s.WaitForText(17, 25, "Description: Repeater output           "));
    s.TypeLine("1400");
    ASSERT_TRUE(s.WaitForText(18, 25, "Invalid Entry"));
    EXPECT_EQ(s.Text(18, 2, 20), "Frequency: 1400.0000");
    EXPECT_TRUE(s.Blinking(18, 25));
    s.TypeLine("156.8");
    s.TypeLine("Marine 16");
    s.TypeLine("146.520001");
    ASSERT_TRUE(s.WaitForText(22, 3, " Already exists. Overwrite? (y/n)"));
    EXPECT_EQ(s.Text(23, 38, 7), "Calling");
    s.Send("y");
    ASSERT_TRUE(s.WaitForText(22, 1, std::string(80, ' ')));
    s.TypeLine("Calling channel");
    s.TypeLine("162.55");
    s.TypeLine("Wx\u20ac caf\u00e9"); // the euro sign has no code page 437 byte and is dropped
    ASSERT_TRUE(s.WaitForText(20, 38, "Wx caf\u00e9 "));
    EXPECT_EQ(s.Cp437At(20, 44), 0x82);
    s.TypeLine("440");
    s.TypeLine("Tower");
    s.TypeLine("27.185");
    s.TypeLine("CB 19");
    ASSERT_TRUE(s.WaitForText(5, 29, "There are now 6 entries")) << s.ScreenText();
    // The last five stored, the overwrite among them, scrolled up.
    ASSERT_TRUE(s.WaitForText(20, 2, "Frequency:   27.1850"));
    EXPECT_EQ(s.Text(16, 2, 20), "Frequency:  156.8000");
    EXPECT_EQ(s.Text(17, 2, 20), "Frequency:  146.5200");
    s.Send("\r");
    ASSERT_TRUE(WaitForMainScreen(s));
    s.Settle();

    const auto calling = MakeEntry(146.52f, "Calling channel");
    const auto repeater = MakeEntry(121.5f, "Repeater output");
    const auto marine = MakeEntry(156.8f, "Marine 16");
    const auto weather = MakeEntry(162.55f, "Wx caf\x82");
    const auto cb = MakeEntry(27.185f, "CB 19");
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"),
              RecordBytes({calling, repeater, marine, weather, MakeEntry(440, "Tower"), cb}));

    // Entry 5 of 6: the highlight is on the last one added, and Down goes back one.
    s.Key("Down");
    s.Settle();
    s.Key("F2");
    ASSERT_TRUE(s.WaitForText(2, 36, "EDIT ENTRY"));
    ASSERT_TRUE(s.WaitForText(17, 4, "Entry# 5 of 6 ")) << s.ScreenText();
    s.Send("f");
    ASSERT_TRUE(s.WaitForText(19, 29, "Edit Frequency? (y/n)"));
    s.Send("y");
    ASSERT_TRUE(s.WaitForText(19, 30, "New Frequency: "));
    s.TypeLine("162.55");
    ASSERT_TRUE(s.WaitForText(21, 18, "162.55 Already exists. Enter another? (y/n)"));
    s.Send("y");
    ASSERT_TRUE(s.WaitForText(21, 1, std::string(80, ' ')));
    s.TypeLine("446.5");
    ASSERT_TRUE(s.WaitForText(17, 18, "\u25ba  446.5000  Tower"));
    s.Send("d");
    ASSERT_TRUE(s.WaitForText(19, 28, "Edit Description? (y/n)"));
    s.Send("y");
    ASSERT_TRUE(s.WaitForText(19, 3, "New Description: "));
    s.TypeLine("UHF tower");
    ASSERT_TRUE(s.WaitForText(17, 31, "UHF tower"));
    s.Send("q");
    ASSERT_TRUE(WaitForMainScreen(s));
    s.Settle();
    const auto tower = MakeEntry(446.5f, "UHF tower");
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"),
              RecordBytes({calling, repeater, marine, weather, MakeEntry(440, "Tower"), cb}));

    // The last entry: the file is written at once, with the edit in it.
    s.Key("Up");
    DeleteCurrent(s);
    ASSERT_TRUE(s.WaitFor([&] { return ReadBytes(folder / "TALVI.DAT").size() == 5 * 46; }));
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), RecordBytes({calling, repeater, marine, weather, tower}));
    ASSERT_TRUE(WaitForMainScreen(s));
    s.Settle();

    // Entry 2 of 5: only the table changes.
    for (int i = 0; i < 3; ++i) s.Key("Down");
    DeleteCurrent(s);
    ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("Are you sure") == std::string::npos; }));
    s.Settle();
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), RecordBytes({calling, repeater, marine, weather, tower}));

    ASSERT_TRUE(LeaveWithoutBackUp(s));
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), RecordBytes({calling, marine, weather, tower}));
}

} // namespace
} // namespace talvinor::test
