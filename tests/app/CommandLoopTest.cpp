/*
 * Runs the command loop on a fake program with scripted keys and compares the table, the files and
 * the screen with what the keys should leave. A test builds the main screen, queues its keys and
 * lets the loop run until the script is empty, which the fake console reports by throwing
 * OutOfKeys. The screen is then held against a freshly drawn one for the same table. Tests in
 * which the program leaves expect ProgramEnded instead and look at the saved files.
 */
#include "app/CommandLoop.h"

#include "app/AppFixtures.h"
#include "app/MainScreen.h"
#include "store/SettingsRecord.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace talvinor::test {
namespace {

// The main screen as start-up leaves it, but with any entry current.
void StartOnMainScreen(FakeProgram& f, int count, int current) {
    FillTable(f.program, count, current);
    SetDisplayType(f.program.Settings, "EGA");
    ShowMainScreen(f.program);
    // The list is drawn only when there are entries, the same condition under which the expected
    // screen gets one.
    if (count >= 1) DrawEntryList(f.program);
}

// The loop runs until the script has no keys left.
void RunLoop(FakeProgram& f) { EXPECT_THROW(CommandLoop(f.program), OutOfKeys); }

// Up goes to the next higher entry number and Down to the next lower: with 5 entries, Up from 2
// gives 3, Up from 5 gives 1 and Down from 1 gives 5.
TEST(CommandLoop, UpAndDownWrapAroundAtBothEnds) {
    struct Case {
        int count, current;
        uint8_t key;
        int after;
    };
    const std::vector<Case> cases = {
        {5, 5, Scan::Up, 1},  {5, 1, Scan::Down, 5}, {5, 2, Scan::Up, 3},   {5, 2, Scan::Down, 1},
        {1, 1, Scan::Up, 1},  {1, 1, Scan::Down, 1}, {20, 20, Scan::Up, 1}, {20, 1, Scan::Down, 20},
        {20, 7, Scan::Up, 8}, {14, 14, Scan::Up, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " entries, current " + std::to_string(c.current) +
                     (c.key == Scan::Up ? ", Up" : ", Down"));
        FakeProgram f;
        StartOnMainScreen(f, c.count, c.current);
        // Forgets the marks of the first painting, so the touched rows tell only what the loop
        // drew. They are indexed from 0: index 8 is row 9.
        f.console.screen.ClearTouched();
        f.console.Press(c.key);
        RunLoop(f);
        EXPECT_EQ(f.program.CurrentEntry, c.after);
        ExpectRepaintedMainScreen(f);
        // Also a single entry is drawn again: the list redraw follows every Up and Down.
        EXPECT_GT(f.console.screen.TouchedRows()[8].max, 0);
    }
}

TEST(CommandLoop, LongListMovesUnderTheHighlightedRow) {
    FakeProgram f;
    StartOnMainScreen(f, 20, 20);
    f.console.Press(Scan::Up);
    RunLoop(f);
    // Row 15 shows the current entry. Up from 20 wraps to 1, and entry 20 moves to the row above
    // it, so the list runs on across its ends.
    EXPECT_TRUE(TextIs(f.console.screen, 15, 25, DescriptionText(FixtureEntry(1))));
    EXPECT_TRUE(TextIs(f.console.screen, 14, 25, DescriptionText(FixtureEntry(20))));
}

TEST(CommandLoop, OtherKeysChangeAndRedrawNothing) {
    for (int count : {0, 5, 20}) {
        SCOPED_TRACE(std::to_string(count) + " entries");
        FakeProgram f;
        // An empty table keeps 1 as its current entry, so that is also the value expected after
        // the keys.
        StartOnMainScreen(f, count, count > 0 ? 2 : 1);
        f.console.screen.ClearTouched();
        f.console.Type("\r aZ1\t\b\x7f");
        for (uint8_t scan :
             {Scan::PgUp, Scan::PgDn, Scan::Home, Scan::End, Scan::Left, Scan::Right, Scan::Ins, Scan::Del,
              Scan::F8, Scan::F9, Scan::F10, Scan::F11, Scan::F12, uint8_t{27}})
            f.console.Press(scan);
        // Up and Down belong to the ignored keys only when the table is empty; with entries they
        // would move the current one.
        if (count == 0) f.console.Press(Scan::Up).Press(Scan::Down);
        RunLoop(f);

        EXPECT_EQ(f.program.CurrentEntry, count > 0 ? 2 : 1);
        // An ignored key is also silent.
        EXPECT_TRUE(f.console.tones.empty());
        for (int row = 1; row <= 25; ++row)
            EXPECT_EQ(f.console.screen.TouchedRows()[row - 1].max, 0) << "row " << row;
    }
}

// Each command key runs its own command; the loop then repaints the frame and the list over
// whatever the command left.
TEST(CommandLoop, FunctionKeysRunTheirCommandsAndTheMainScreenIsRepainted) {
    struct Case {
        const char* name;
        int count, current;
        // The script only queues keys before the loop starts; the check looks at the program after
        // the loop has used them up.
        std::function<void(FakeConsole&)> script;
        std::function<void(FakeProgram&)> check;
    };
    const std::vector<Case> cases = {
        {"F1 adds", 5, 3, [](FakeConsole& c) { c.Press(Scan::F1).Line("146.52").Line("Added").Enter(); },
         [](FakeProgram& f) {
             // The new entry goes to the end and becomes current, and the file is written at once
             // with 6 records, 276 bytes.
             EXPECT_EQ(f.program.EntryCount(), 6);
             EXPECT_EQ(f.program.CurrentEntry, 6);
             EXPECT_EQ(ReadBytes(f.folder / "TALVI.DAT").size(), 6u * 46);
         }},
        {"F2 edits", 5, 3, [](FakeConsole& c) { c.Press(Scan::F2).Type("DY").Line("Renamed").Type("Q"); },
         [](FakeProgram& f) {
             // Entry 3 is element 2. MakeEntry serves here only to fill "Renamed" with blanks to
             // the field's 42 characters.
             EXPECT_EQ(DescriptionText(f.program.EntryTable[2]), DescriptionText(MakeEntry(0, "Renamed")));
             EXPECT_EQ(f.program.CurrentEntry, 3);
             // Unlike adding, deleting and sorting, an edit leaves the file unwritten.
             EXPECT_FALSE(std::filesystem::exists(f.folder / "TALVI.DAT"));
         }},
        {"F3 deletes", 20, 20, [](FakeConsole& c) { c.Press(Scan::F3).Type("Y"); },
         [](FakeProgram& f) {
             EXPECT_EQ(f.program.EntryCount(), 19);
             // The last entry was the one deleted, so the current number has to drop from 20 to 19
             // to stay within the table.
             EXPECT_EQ(f.program.CurrentEntry, 19);
             EXPECT_EQ(ReadBytes(f.folder / "TALVI.DAT").size(), 19u * 46);
         }},
        {"F4 sorts", 5, 3, [](FakeConsole& c) { c.Press(Scan::F4).Type("D"); },
         [](FakeProgram& f) {
             // Sorting does not follow the entry that was current: the number goes from 3 to 1.
             EXPECT_EQ(f.program.CurrentEntry, 1);
             EXPECT_EQ(ReadBytes(f.folder / "TALVI.DAT").size(), 5u * 46);
         }},
        {"F5 searches", 20, 1, [](FakeConsole& c) { c.Press(Scan::F5).Type("D").Line("Station 17"); },
         [](FakeProgram& f) { EXPECT_EQ(f.program.CurrentEntry, 17); }},
        {"F6 prints", 5, 2, [](FakeConsole& c) { c.Press(Scan::F6).Type("P "); },
         [](FakeProgram& f) {
             // Stops the test when nothing was printed, since the first printout is read next.
             ASSERT_EQ(f.console.printed.size(), 1u);
             EXPECT_NE(f.console.printed[0].find("Station 2"), std::string::npos);
         }},
        {"F7 changes the palette", 5, 2, [](FakeConsole& c) { c.Press(Scan::F7).Type("P4"); },
         [](FakeProgram& f) {
             // The values stand in the order of PaletteAttributes, so the last two belong to
             // attributes 14 and 15.
             EXPECT_EQ(f.program.Settings.PaletteColours,
                       (std::array<int16_t, 8>{0, 1, 56, 0, 50, 48, 52, 54}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A program and folder of its own for each row, so a file written by one command cannot
        // satisfy the check of another.
        FakeProgram f;
        StartOnMainScreen(f, c.count, c.current);
        c.script(f.console);
        RunLoop(f);
        c.check(f);
        ExpectRepaintedMainScreen(f);
    }
}

TEST(CommandLoop, CommandsRunAlsoOnAnEmptyTable) {
    FakeProgram f;
    StartOnMainScreen(f, 0, 1);
    // The last Enter answers the prompt that follows the new entry, as in the F1 row above.
    f.console.Press(Scan::F1).Line("27.185").Line("First").Enter();
    RunLoop(f);
    ASSERT_EQ(f.program.EntryCount(), 1);
    EXPECT_EQ(f.program.CurrentEntry, 1);
    ExpectRepaintedMainScreen(f);
}

TEST(ReserveCheck, LowReserveRunsTheExitSequence) {
    struct Case {
        size_t reserve;
        bool leaves;
    };
    // The limit is 1000: a reserve of 999 leaves the program, and 1000 lets it go on.
    for (Case c : {Case{999, true}, {0, true}, {1000, false}, {1 << 20, false}}) {
        SCOPED_TRACE("reserve " + std::to_string(c.reserve));
        FakeProgram f;
        StartOnMainScreen(f, 3, 1);
        f.console.reserve = c.reserve;
        // The N is for the back-up question. When the reserve suffices it must still be unread
        // afterwards.
        f.console.Type("N");
        if (c.leaves) {
            EXPECT_THROW(ReserveCheck(f.program), ProgramEnded);
            EXPECT_EQ(ReadBytes(f.folder / "TALVI.DAT").size(), 3u * 46);
            EXPECT_EQ(ReadBytes(f.folder / "TALVINOR.DAT").size(), 280u);
        } else {
            ReserveCheck(f.program);
            EXPECT_EQ(f.console.keys.size(), 1u) << "no question was asked";
            EXPECT_FALSE(std::filesystem::exists(f.folder / "TALVINOR.DAT"));
        }
    }
}

TEST(ReserveCheck, IsMadeBeforeEveryListRedraw) {
    FakeProgram f;
    StartOnMainScreen(f, 5, 1);
    f.console.reserve = 10;
    f.console.Press(Scan::Up).Type("N");
    EXPECT_THROW(CommandLoop(f.program), ProgramEnded);
    // The move from 1 to 2 was made before the check ended the program, and the table was still
    // saved.
    EXPECT_EQ(f.program.CurrentEntry, 2);
    EXPECT_EQ(ReadBytes(f.folder / "TALVI.DAT").size(), 5u * 46);
}

TEST(MainScreenEntry, MakesEntryOneCurrentAndBuildsTheScreen) {
    FakeProgram f;
    // Entry 13 is current and nothing has been drawn yet, so both the reset to 1 and the whole
    // screen must come from MainScreenEntry.
    FillTable(f.program, 20, 13);
    MainScreenEntry(f.program);
    EXPECT_EQ(f.program.CurrentEntry, 1);
    ExpectRepaintedMainScreen(f);
}

} // namespace
} // namespace talvinor::test
