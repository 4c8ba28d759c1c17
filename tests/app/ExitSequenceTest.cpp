/*
 * Runs the exit sequence on a fake console and checks the saved files byte for byte, the questions
 * on the screen, the copy command and the final status. FillRun puts known values into the
 * program, and the expected files are built separately from the byte layout, not with the store's
 * own code. Screens are kept at each key wait, so a question can be examined after the notice has
 * replaced it. Leaving is seen as a thrown ProgramEnded; a plain return means that a save failed
 * and the run goes on.
 */
#include "app/ExitSequence.h"

#include "app/AppFixtures.h"
#include "app/CommandLoop.h"
#include "core/ExitStatus.h"
#include "store/SettingsRecord.h"
#include "support/KeyWaitScreens.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace talvinor::test {
namespace {

// Also keeps the screen as it stood once the back-up command had printed its messages.
class BackUpConsole : public KeyWaitConsole {
public:
    std::optional<Screen> afterCopy;
    void Present() override {
        KeyWaitConsole::Present();
        // Takes the first screen presented after a command was given; later ones must not replace
        // it, because the closing notice clears the messages.
        if (!commands.empty() && !afterCopy) afterCopy = screen;
    }
};

// The order of the members matters: program is built from the folder and the console, so both must
// exist before it and outlive it.
struct ExitProgram {
    TempFolder folder;
    BackUpConsole console;
    Program program{console, folder.path()};
};

// Puts the lowest byte first by shifting, whatever the machine's own order: 56 in two bytes gives
// 0x38 0x00.
std::string LittleEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// A record of TALVI.DAT as the file format lays it out.
std::string EntryRecord(float frequency, std::string description) {
    // Cuts a longer text and fills a shorter one with blanks, so the record comes to 4 + 42 = 46
    // bytes.
    description.resize(42, ' ');
    return LittleEndian(std::bit_cast<uint32_t>(frequency), 4) + description;
}

// A run with three entries and settings in every field.
void FillRun(Program& p) {
    // The third description fills all 42 characters, which leaves no room for a blank or a
    // terminator.
    p.EntryTable = {MakeEntry(146.52f, "Airband tower"), MakeEntry(0.53f, "Longwave"),
                    MakeEntry(1300.0f, std::string(42, 'X'))};
    p.CurrentEntry = 2;
    // Keys 1 and 10 are the two ends of the arrays, where a wrong offset or length would show.
    p.Settings.KeyCharacters[0] = 'A';
    p.Settings.KeyCharacters[9] = '7';
    // The literal has 25 characters; its terminator is not copied, as the field has no place for
    // one.
    std::memcpy(p.Settings.KeyDescriptions[0].data(), "Airband                  ", 25);
    std::memcpy(p.Settings.KeyDescriptions[9].data(), "Marine channel 16        ", 25);
    p.Settings.PaletteColours = {0, 1, 56, 0, 50, 48, 52, 54};
    // A value other than zero, so that a save which dropped this byte would be noticed.
    p.Settings.Reserved = 0x5A;
    SetDisplayType(p.Settings, "EGA");
}

std::string ExpectedEntriesFile() {
    return EntryRecord(146.52f, "Airband tower") + EntryRecord(0.53f, "Longwave") +
           EntryRecord(1300.0f, std::string(42, 'X'));
}

// The offsets follow from the field sizes: 10 key characters, then 10 descriptions of 25 bytes up
// to 260, 8 colours of 2 bytes up to 276, the reserved byte, and the display type from 277 to 279.
std::string ExpectedSettingsFile() {
    std::string bytes(280, '\0');
    bytes[0] = 'A';
    bytes[9] = '7';
    bytes.replace(10, 25, "Airband                  ");
    // Key 10 has its description at 10 + 9 * 25 = 235.
    bytes.replace(235, 25, "Marine channel 16        ");
    const int16_t palette[8] = {0, 1, 56, 0, 50, 48, 52, 54};
    for (int i = 0; i < 8; ++i)
        bytes.replace(static_cast<size_t>(260 + 2 * i), 2,
                      LittleEndian(static_cast<uint16_t>(palette[i]), 2));
    bytes[276] = 0x5A;
    bytes.replace(277, 3, "EGA");
    return bytes;
}

// Turns the exception that ends the program into its status. If the sequence returns instead, the
// test is marked as failed and -1 is given back.
int EndStatus(Program& p) {
    try {
        RunExitSequence(p);
    } catch (const ProgramEnded& ended) {
        return ended.status;
    }
    ADD_FAILURE() << "the exit sequence came back";
    return -1;
}

const std::string Question = "Would you like to make a back-up copy of TALVI.DAT and TALVINOR.DAT (y/n)?";

::testing::AssertionResult LightGreyOnBlack(const Screen& s, int row, std::string_view text) {
    // The text is filled with blanks to the full 80 columns, so nothing else may stand in the row,
    // and an empty text asks for a blank row.
    std::string padded(text);
    padded.resize(80, ' ');
    return CellsAre(s, row, 1, padded, 7, 0);
}

TEST(ExitSequence, WithoutBackUpBothFilesHoldExactlyTheRun) {
    for (const char* answer : {"N", "n"}) {
        SCOPED_TRACE(answer);
        ExitProgram f;
        FillRun(f.program);
        f.console.Type(answer);
        EXPECT_EQ(EndStatus(f.program), 0);

        EXPECT_EQ(ReadBytes(f.folder / "TALVI.DAT"), ExpectedEntriesFile());
        EXPECT_EQ(ReadBytes(f.folder / "TALVINOR.DAT"), ExpectedSettingsFile());
        EXPECT_TRUE(f.console.commands.empty());

        // One key wait means that the back-up question was the only one. The assertion stops the
        // test before the missing screen would be read.
        ASSERT_EQ(f.console.atWaits.size(), 1u);
        const Screen& asked = f.console.atWaits[0];
        EXPECT_TRUE(LightGreyOnBlack(asked, 1, ""));
        EXPECT_TRUE(LightGreyOnBlack(asked, 2, ""));
        EXPECT_TRUE(LightGreyOnBlack(asked, 3, Question));
        EXPECT_EQ(asked.CursorRow(), 4);
        EXPECT_EQ(asked.CursorCol(), 1);
        // Byte 0xC9 is 201, the top left corner of the notice's box, which stands at row 5, column
        // 5.
        EXPECT_EQ(f.console.Text(5, 5, 1), "\xC9"); // the closing notice follows
        EXPECT_TRUE(LightGreyOnBlack(f.console.screen, 3, ""));
    }
}

TEST(ExitSequence, BackUpAsksForTheDriveAndGivesTheCopyCommand) {
    struct Case {
        const char* name;
        std::function<void(FakeConsole&)> keys;
        char drive;
        // How many queued keys must be left over, which shows that the disk prompt took one key
        // and nothing after it did.
        size_t unread;
    };
    const std::vector<Case> cases = {
        {"Y, A, then an extended key at the disk prompt",
         [](FakeConsole& c) { c.Type("YA").Press(Scan::F1); }, 'A', 0},
        {"lower case y and b", [](FakeConsole& c) { c.Type("yb").Type("z").Type("x"); }, 'B', 1},
        {"keys outside the sets are ignored",
         [](FakeConsole& c) {
             // The literal is split after \x1b because a hex escape would take the 1 that follows
             // as another of its digits.
             c.Type("?q\x1b"
                    "1Y")
                 .Press(Scan::Down)
                 .Type("cn\x1b"
                       "b")
                 .Esc();
         },
         'B', 0},
        // F7 reaches the question as 0 and then its scan code 65, the code of "A".
        {"an extended key answers with its scan code",
         [](FakeConsole& c) { c.Type("y").Press(Scan::F7).Type(" "); }, 'A', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExitProgram f;
        FillRun(f.program);
        f.console.commandOutput = "Copying TALVI.DAT\nCopying TALVINOR.DAT\n";
        c.keys(f.console);
        EXPECT_EQ(EndStatus(f.program), 0);

        EXPECT_EQ(f.console.commands,
                  (std::vector<std::string>{std::string("copy TALVI*.DAT ") + c.drive + ":"}));
        EXPECT_EQ(f.console.keys.size(), c.unread);
        const std::string diskPrompt = std::string("Put your back-up disk in drive ") + c.drive;
        // The two prompts are looked up among the kept screens by their text, so the number of
        // ignored keys, each with a wait of its own, does not matter.
        const Screen* drive = FirstScreenWith(f.console.atWaits, 5, 1, "Will you be using");
        const Screen* disk = FirstScreenWith(f.console.atWaits, 7, 1, diskPrompt);
        // Both pointers are null when no screen matched, so the test must stop here before they
        // are used.
        ASSERT_TRUE(drive && disk);
        EXPECT_TRUE(LightGreyOnBlack(*drive, 3, Question));
        EXPECT_TRUE(LightGreyOnBlack(*drive, 4, ""));
        EXPECT_TRUE(LightGreyOnBlack(*drive, 5, "Will you be using disk drive A or B?"));
        // While the drive is being asked for, the disk prompt must not be up yet.
        EXPECT_TRUE(LightGreyOnBlack(*drive, 7, ""));
        EXPECT_TRUE(LightGreyOnBlack(*disk, 6, ""));
        EXPECT_TRUE(LightGreyOnBlack(*disk, 7, diskPrompt + ", and press any key..."));
        ASSERT_TRUE(f.console.afterCopy);
        // The command's output begins on row 9, one blank row below the disk prompt on row 7.
        EXPECT_TRUE(LightGreyOnBlack(*f.console.afterCopy, 8, ""));
        EXPECT_TRUE(LightGreyOnBlack(*f.console.afterCopy, 9, "Copying TALVI.DAT"));
        EXPECT_TRUE(LightGreyOnBlack(*f.console.afterCopy, 10, "Copying TALVINOR.DAT"));
        // The files were complete before the copy was given.
        EXPECT_EQ(ReadBytes(f.folder / "TALVI.DAT"), ExpectedEntriesFile());
        EXPECT_EQ(f.console.Text(5, 5, 1), "\xC9");
        EXPECT_TRUE(CellsAre(f.console.screen, 9, 1, "    ", 7, 0))
            << "the screen was cleared for the notice";
    }
}

// A copy that fails keeps its messages up, says so under them and waits for a key, whatever
// the messages' last line end; the closing notice follows and the status tells of the failure.
TEST(ExitSequence, AFailedCopyIsShownUntilAKeyAndEndsWithTheBackUpStatus) {
    // The failure line always begins a row of its own. Three finished lines take rows 9 to 11 and
    // put it on 12; "Disk full" has no line end, so the cursor must first move on from row 9 to
    // 10; with no output it stands on row 9 itself.
    const struct {
        const char* output;
        int lineRow; // where the failure line stands
    } cases[] = {
        {"Can't open /dev/fd1: No such file or directory\nCannot initialize 'B:'\nBad target b:\n", 12},
        {"Disk full", 10},
        {"", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        ExitProgram f;
        FillRun(f.program);
        f.console.commandOutput = c.output;
        f.console.commandSucceeds = false;
        // Y and B answer the questions, the blank answers the disk prompt, F1 the failure line,
        // and x must remain.
        f.console.Type("YB ").Press(Scan::F1).Type("x");
        EXPECT_EQ(EndStatus(f.program), ExitBackupFailed);
        EXPECT_EQ(f.console.keys.size(), 1u) << "one key after the failure line, an extended one";

        const std::string line = "The back-up copy to drive B did not succeed. Press any key...";
        const Screen* failed = FirstScreenWith(f.console.atWaits, c.lineRow, 1, line);
        ASSERT_TRUE(failed);
        EXPECT_TRUE(LightGreyOnBlack(*failed, c.lineRow, line));
        if (c.lineRow == 12) {
            EXPECT_TRUE(LightGreyOnBlack(*failed, 9, "Can't open /dev/fd1: No such file or directory"));
            EXPECT_TRUE(LightGreyOnBlack(*failed, 10, "Cannot initialize 'B:'"));
            EXPECT_TRUE(LightGreyOnBlack(*failed, 11, "Bad target b:"));
        }
        if (c.lineRow == 10) {
            EXPECT_TRUE(LightGreyOnBlack(*failed, 9, "Disk full"));
        }
        EXPECT_TRUE(LightGreyOnBlack(*failed, 7, "Put your back-up disk in drive B, and press any key..."));
        // Both files were saved before the copy, and the notice follows the key.
        EXPECT_EQ(ReadBytes(f.folder / "TALVI.DAT"), ExpectedEntriesFile());
        EXPECT_EQ(ReadBytes(f.folder / "TALVINOR.DAT"), ExpectedSettingsFile());
        EXPECT_EQ(f.console.Text(5, 5, 1), "\xC9");
        EXPECT_TRUE(CellsAre(f.console.screen, c.lineRow, 1, "    ", 7, 0)) << "the screen was cleared for the notice";
    }
}

TEST(ExitSequence, PaletteIsResetOnlyOnADisplayWithOne) {
    {
        ExitProgram f;
        FillRun(f.program);
        // A slot is changed first, so that putting the default palette back is a real change.
        f.console.SetPaletteSlot(1, 37);
        f.console.Type("N");
        EXPECT_EQ(EndStatus(f.program), 0);
        ASSERT_FALSE(f.console.paletteChanges.empty());
        EXPECT_EQ(f.console.paletteChanges.back(), DefaultPalette);
    }
    {
        // Any palette change on this display would fail with no trap to take it.
        ExitProgram f;
        FillRun(f.program);
        SetDisplayType(f.program.Settings, "CGA");
        f.console.paletteAvailable = false;
        f.console.Type("N");
        EXPECT_EQ(EndStatus(f.program), 0);
        EXPECT_TRUE(f.console.paletteChanges.empty());
        // The 16 bytes of colours must be saved as they were, even though this display cannot use
        // them.
        EXPECT_EQ(ReadBytes(f.folder / "TALVINOR.DAT").substr(260, 16),
                  ExpectedSettingsFile().substr(260, 16));
        EXPECT_EQ(ReadBytes(f.folder / "TALVINOR.DAT").substr(277), "CGA");
    }
}

// SaveEntries is declared to remove the file when there are no entries, so the exit sequence has
// to leave it out for an empty table; a file from an earlier run then stays as it is.
TEST(ExitSequence, EmptyTableLeavesTalviDatAsItIs) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "a stale TALVI.DAT" : "no TALVI.DAT");
        ExitProgram f;
        SetDisplayType(f.program.Settings, "EGA");
        // Frequency and text differ from those of the other tests, so only an untouched file can
        // match.
        const std::string stale = EntryRecord(99.5f, "left by an old run");
        if (present) WriteBytes(f.folder / "TALVI.DAT", stale);
        f.console.Type("YA ");
        EXPECT_EQ(EndStatus(f.program), 0);

        EXPECT_EQ(std::filesystem::exists(f.folder / "TALVI.DAT"), present);
        if (present) {
            EXPECT_EQ(ReadBytes(f.folder / "TALVI.DAT"), stale);
        }
        EXPECT_EQ(ReadBytes(f.folder / "TALVINOR.DAT").size(), 280u);
        EXPECT_EQ(f.console.commands.size(), 1u) << "the back-up copy is still given";
    }
}

TEST(ClosingNotice, RedBoxOnBlackWithTheCursorBelowIt) {
    ExitProgram f;
    // Sets light grey on black before clearing, the colours that the cells around the box are
    // later expected to have.
    f.console.SetColours(7, 0, 0);
    f.console.ClearScreen();
    f.console.Type("x");
    EXPECT_THROW(ShowClosingNotice(f.program), ProgramEnded);
    const Screen& s = f.console.screen;

    // The box is 1 + 69 + 1 = 71 cells wide, from column 5 to 75, and runs from row 5 to row 16.
    EXPECT_TRUE(CellsAre(s, 5, 5, Bytes({201}) + Bytes(205, 69) + Bytes({187}), 15, 4));
    EXPECT_TRUE(CellsAre(s, 16, 5, Bytes({200}) + Bytes(205, 69) + Bytes({188}), 15, 4));
    for (int row = 6; row <= 15; ++row) {
        EXPECT_TRUE(CellsAre(s, row, 5, Bytes({186}), 15, 4));
        EXPECT_TRUE(CellsAre(s, row, 75, Bytes({186}), 15, 4));
        for (int col = 6; col <= 74; ++col) EXPECT_EQ(s.At(row, col).bg, 4) << row << "," << col;
    }
    for (int row : {6, 7, 9, 13}) EXPECT_TRUE(TextIs(s, row, 6, std::string(69, ' ')));
    // The sentence has 37 characters, and 32 blanks fill the inside width of 69.
    EXPECT_TRUE(TextIs(s, 8, 6, " with your questions and comments to:" + std::string(32, ' ')));
    // For these rows it is only required that something other than blanks is there.
    for (int row : {10, 11, 12, 14, 15}) {
        EXPECT_NE(s.Text(row, 6, 69).find_first_not_of(' '), std::string::npos)
            << "row " << row << " has its text";
    }
    for (int row = 1; row <= 24; ++row) {
        for (int col = 1; col <= 80; ++col) {
            // Skips the box itself; each cell around it must be a light grey blank on black.
            if (row >= 5 && row <= 16 && col >= 5 && col <= 75) continue;
            EXPECT_EQ(s.At(row, col), (Cell{' ', 7, 0})) << row << "," << col;
        }
    }
    EXPECT_EQ(s.CursorRow(), 17);
    EXPECT_EQ(s.CursorCol(), 1);
    EXPECT_EQ(s.Foreground(), 7);
    EXPECT_EQ(s.Background(), 0);
    EXPECT_EQ(f.console.keys.size(), 1u) << "the program ends without waiting for a key";
}

// A save that fails: the exit sequence says so and comes back with everything as it was.
TEST(ExitSequence, FailedSaveComesBackWithTheRunIntact) {
    struct Case {
        const char* readOnly;
        // Whether TALVI.DAT holds the run's entries afterwards: it does when only TALVINOR.DAT
        // could not be replaced.
        bool entriesWritten;
    };
    for (Case c : {Case{"TALVI.DAT", false}, {"TALVINOR.DAT", true}}) {
        SCOPED_TRACE(c.readOnly);
        ExitProgram f;
        FillRun(f.program);
        // A palette other than the default, so that the check at the end can tell the user's
        // colours from a reset.
        f.console.SetPaletteSlot(1, 37);
        const Palette users = f.console.CurrentPalette();
        const std::string old = "old content";
        WriteBytes(f.folder / c.readOnly, old);
        // Without write permission on the old file the save is to be refused, with the old content
        // left in place.
        ASSERT_EQ(chmod((f.folder / c.readOnly).c_str(), 0444), 0);
        const auto table = f.program.EntryTable;
        f.console.Type("k"); // the key that the notice waits for

        // Called directly, not through EndStatus, because here coming back is the right result; a
        // ProgramEnded would escape and fail the test.
        RunExitSequence(f.program);

        EXPECT_TRUE(f.console.keys.empty());
        EXPECT_EQ(ReadBytes(f.folder / c.readOnly), old);
        EXPECT_EQ(std::filesystem::exists(f.folder / "TALVI.DAT") &&
                      ReadBytes(f.folder / "TALVI.DAT") == ExpectedEntriesFile(),
                  c.entriesWritten);
        EXPECT_EQ(f.program.EntryCount(), 3);
        // std::equal is given no end for the second range and relies on the count of 3 checked
        // just before.
        EXPECT_TRUE(std::equal(table.begin(), table.end(), f.program.EntryTable.begin(),
                               [](const FrequencyEntry& a, const FrequencyEntry& b) {
                                   // The record is packed to 46 bytes without padding, so memcmp
                                   // compares the frequency bit for bit together with the text.
                                   return std::memcmp(&a, &b, sizeof a) == 0;
                               }));
        EXPECT_EQ(f.program.CurrentEntry, 2);
        EXPECT_TRUE(f.console.commands.empty());
        EXPECT_EQ(f.console.CurrentPalette(), users) << "the user's palette is back for the main screen";
        for (const Screen& s : f.console.atWaits)
            EXPECT_EQ(s.Text(3).find("Would you like"), std::string::npos);
    }
}

TEST(ExitSequence, AfterAFailedSaveTheMainScreenComesBackAndLeavingWorksOnceFixed) {
    KeyWaitProgram f;
    FillTable(f.program, 20, 7);
    SetDisplayType(f.program.Settings, "EGA");
    ShowMainScreen(f.program);
    DrawEntryList(f.program);
    const auto entries = f.program.EntriesPath();
    // An empty file is enough to be blocked, and it shows later that nothing was written into it.
    WriteBytes(entries, "");
    ASSERT_EQ(chmod(entries.c_str(), 0444), 0);

    // Esc leaves the main screen and k answers the notice of the failed save. OutOfKeys then
    // proves that the loop was reading keys again.
    f.console.Esc().Type("k");
    EXPECT_THROW(CommandLoop(f.program), OutOfKeys);
    EXPECT_EQ(f.program.CurrentEntry, 7);
    ExpectRepaintedMainScreen(f.program, f.console.screen);
    EXPECT_EQ(ReadBytes(entries), "");

    ASSERT_EQ(chmod(entries.c_str(), 0644), 0);
    // Up shows that the loop still obeys its keys; Esc then starts the exit sequence anew, and N
    // declines the back-up.
    f.console.Press(Scan::Up).Esc().Type("N");
    EXPECT_THROW(CommandLoop(f.program), ProgramEnded);
    // All 20 entries are written now, 920 bytes, so the failed attempt lost none of them.
    EXPECT_EQ(ReadBytes(entries).size(), 20u * 46);
    EXPECT_EQ(ReadBytes(f.program.SettingsPath()).size(), 280u);
}

} // namespace
} // namespace talvinor::test
