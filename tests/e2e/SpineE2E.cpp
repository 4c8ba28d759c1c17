// The built program on a pseudo-terminal from start to end: the main list screen as the
// terminal shows it, scrolling, leaving with and without the back-up copy (made or failed by
// the real mtools), a terminal without a palette, and data files that hold what a
// well-behaved run would never write.

#include "console/Cp437.h"
#include "console/EgaColour.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace talvinor::test {
namespace {

std::string Utf8(std::string_view cp437) { return Cp437ToUtf8(cp437); }

// The count line as the terminal shows it from its first column.
std::string CountLineAt(PtySession& s, int col, int count) {
    // The arrows are code page 437 bytes 0x18 and 0x19, one byte to a screen cell. The size of
    // this string is therefore the number of cells to read back, and it must be taken before Utf8
    // turns each arrow into several bytes.
    const std::string line = "Use \x18\x19 to scroll " + std::to_string(count) + " entries ";
    // Returns the row itself on a mismatch, so that a failed EXPECT_EQ against "ok" prints what
    // the terminal showed.
    return s.Text(5, col, static_cast<int>(line.size())) == Utf8(line) ? "ok" : s.RowText(5);
}

TEST(SpineE2E, EmptyFolderShowsTheMainScreenInItsColours) {
    TempFolder folder;
    auto s = Start(folder.path());
    ASSERT_TRUE(ReachMainScreen(*s));

    struct Expect {
        int row, col;
        uint8_t ch;
        Rgb fg, bg;
    };
    // Characters are given as code page 437 bytes and compared through Cp437At, so box corners and
    // arrows need no Unicode here. The count line ties the row 5 cells together: with no entries
    // it starts at column 28, "Use " fills 28 to 31, and the two yellow arrows fall on 32 and 33.
    const std::vector<Expect> cells = {
        {1, 1, ' ', White, Brown},   {1, 37, 'T', White, Brown},  {1, 80, ' ', White, Brown},
        {2, 7, '<', Yellow, Red},    {2, 12, 'A', White, Red},    {3, 66, '<', Yellow, Red},
        {3, 80, ' ', White, Red},    {4, 1, 223, Brown, Blue},    {4, 80, 223, Brown, Blue},
        {5, 28, 'U', White, Blue},   {5, 32, 24, Yellow, Blue},   {5, 33, 25, Yellow, Blue},
        {6, 11, 201, Yellow, Blue},  {6, 23, 203, Yellow, Blue},  {6, 68, 187, Yellow, Blue},
        {7, 13, 'F', White, Blue},   {8, 11, 204, Yellow, Blue},  {8, 68, 185, Yellow, Blue},
        {9, 11, 186, Yellow, Blue},  {22, 23, 186, Yellow, Blue}, {22, 68, 186, Yellow, Blue},
        {23, 11, 200, Yellow, Blue}, {23, 68, 188, Yellow, Blue}, {25, 1, 178, Yellow, Blue},
        {25, 80, 178, Yellow, Blue},
    };
    for (const Expect& e : cells) {
        SCOPED_TRACE("row " + std::to_string(e.row) + ", column " + std::to_string(e.col));
        EXPECT_EQ(s->Cp437At(e.row, e.col), e.ch);
        EXPECT_EQ(s->Foreground(e.row, e.col), e.fg);
        EXPECT_EQ(s->Background(e.row, e.col), e.bg);
    }
    EXPECT_EQ(s->RowText(1), std::string(36, ' ') + "TALVINOR" + std::string(36, ' '));
    EXPECT_EQ(CountLineAt(*s, 28, 0), "ok");
    // 25 cells from the box's left side: the first bar in column 11, 11 cells of " Frequency ",
    // the dividing bar in column 23, then the 12 cells of " Description".
    EXPECT_EQ(s->Text(7, 11, 25), Utf8("\xBA Frequency \xBA Description"));
    EXPECT_EQ(s->Background(24, 40), Blue);
    EXPECT_EQ(s->Background(15, 40), Blue);
    EXPECT_FALSE(s->CursorVisible());
    ASSERT_TRUE(LeaveWithoutBackUp(*s));
}

TEST(SpineE2E, TwentyEntriesScrollUnderTheHighlightAndLeaveTheFilesExact) {
    TempFolder folder;
    // Twenty entries are more than the 14 rows of the window (9 to 22), so the list scrolls under
    // a highlight that stays on row 15.
    const std::string file = Stations(20);
    WriteBytes(folder / "TALVI.DAT", file);
    auto s = Start(folder.path());
    ASSERT_TRUE(ReachMainScreen(*s));

    auto entryOn = [&](int row) { return s->Text(row, 25, 11); };
    // The list is a ring around row 15. Entry 1 sits there, so row 9, six rows up, wraps round to
    // entry 15, and row 22, seven rows down, holds entry 8. Eleven cells are read so that the
    // blanks after "Station 1" tell it from "Station 10" and its like.
    EXPECT_EQ(entryOn(15), "Station 1  ");
    EXPECT_EQ(entryOn(9), "Station 15 ");
    EXPECT_EQ(entryOn(22), "Station 8  ");
    EXPECT_EQ(s->Text(7, 51, 14), "Entry # 1     ");
    // The highlight is framed by two pointers, 0x10 in column 12 and 0x11 in column 67.
    EXPECT_EQ(s->Text(15, 12, 11), Utf8("\x10 101.0000 "));
    EXPECT_EQ(s->Cp437At(15, 67), 0x11);
    EXPECT_EQ(s->Foreground(15, 13), Magenta);
    EXPECT_EQ(s->Background(15, 13), Cyan);
    EXPECT_EQ(s->Background(15, 23), Blue) << "the column line keeps its colours";
    EXPECT_EQ(s->Background(14, 13), Blue);

    s->Key("Up");
    ASSERT_TRUE(s->WaitForText(15, 25, "Station 2 "));
    EXPECT_EQ(entryOn(14), "Station 1  ");
    EXPECT_EQ(s->Text(7, 51, 14), "Entry # 2     ");
    // Both keys go out without a wait between them, from entry 2 to 1 and then past the start of
    // the list to 20. Only the state after the second is awaited.
    s->Key("Down");
    s->Key("Down");
    ASSERT_TRUE(s->WaitForText(15, 25, "Station 20"));
    EXPECT_EQ(entryOn(16), "Station 1  ");
    EXPECT_EQ(s->Text(7, 51, 15), "Entry # 20     ");
    EXPECT_EQ(CountLineAt(*s, 27, 20), "ok");

    ASSERT_TRUE(LeaveWithoutBackUp(*s, "N"));
    // The cursor is left in the first column of row 17, below the closing notice, where a shell
    // would go on writing.
    EXPECT_EQ(s->CursorRow(), 17);
    EXPECT_EQ(s->CursorCol(), 1);
    EXPECT_TRUE(s->CursorVisible()) << "the terminal is given back";
    EXPECT_EQ(s->Background(10, 40), Red);
    EXPECT_EQ(s->Foreground(10, 5), White);
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), file);
    // The folder had no settings file, so what is saved is 280 bytes: zeros up to the display
    // type, which takes the last three.
    EXPECT_EQ(ReadBytes(folder / "TALVINOR.DAT"), std::string(277, '\0') + "EGA");
}

// mtools with drive A: as a floppy image of its own.
struct Floppy {
    // Must stay the first member: image and config are built from it, and members are initialised
    // in the order they are declared.
    TempFolder place;
    std::filesystem::path image = place / "floppy.img";
    std::filesystem::path config = place / "mtoolsrc";

    Floppy() {
        // The program under test finds the image as drive A: through this file, once MTOOLSRC
        // names it. The mformat call below does not need it, as -i gives it the image directly and
        // "::" stands for that image.
        WriteBytes(config, "drive a: file=\"" + image.string() + "\"\nmtools_skip_check=1\n");
        Run("mformat -C -f 1440 -i '" + image.string() + "' ::");
    }
    // Copies the file out of the image with mtools and reads the copy, so the check covers the
    // floppy's directory and data as another reader would see them. With -n, mcopy overwrites an
    // earlier copy without asking.
    std::string Read(const std::string& name) const {
        std::string out = (place / (name + ".copy")).string();
        Run("MTOOLSRC='" + config.string() + "' mcopy -n -i '" + image.string() + "' ::" + name + " '" + out +
            "'");
        return ReadBytes(out);
    }
    // Returns void because ASSERT_TRUE needs that. A failure is recorded against the running test
    // but leaves only this function; the caller goes on to its next statement.
    static void Run(const std::string& command) {
        int status = std::system((command + " >/dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    }
};

// Esc, Y and `drive` (in either case) on the main screen, then `key` at the disk prompt; the
// program must end on the closing notice.
::testing::AssertionResult BackUp(PtySession& s, const char* drive, const char* key) {
    // The prompt names the drive in upper case whichever case was typed: "a" gives "drive A".
    const std::string prompt = std::string("Put your back-up disk in drive ") + char(std::toupper(*drive)) +
                               ", and press any key...";
    s.Key("Esc");
    if (!s.WaitForScreenContaining("make a back-up copy"))
        return ::testing::AssertionFailure() << "no question";
    s.Send("Y");
    if (!s.WaitForText(5, 1, "Will you be using disk drive A or B?"))
        return ::testing::AssertionFailure() << "no drive question:\n" << s.ScreenText();
    s.Send(drive);
    if (!s.WaitForText(7, 1, prompt))
        return ::testing::AssertionFailure() << "no disk prompt:\n" << s.ScreenText();
    s.Key(key);
    // The status is an optional, and an empty one also differs from 0, so a program that has not
    // ended within 20 seconds fails here too.
    auto status = s.WaitExit(20s);
    if (status != 0) return ::testing::AssertionFailure() << "did not end well:\n" << s.ScreenText();
    // 0xC9 is the double-line top left corner of the closing notice's box.
    if (s.Cp437At(5, 5) != 0xC9)
        return ::testing::AssertionFailure() << "no closing notice:\n" << s.ScreenText();
    return ::testing::AssertionSuccess();
}

TEST(SpineE2E, BackUpCopyPutsBothFilesWholeOnTheFloppy) {
    TempFolder folder;
    Floppy floppy;
    const std::string file = Stations(20);
    WriteBytes(folder / "TALVI.DAT", file);
    auto s = Start(folder.path(), {{"MTOOLSRC", floppy.config.string()}});
    ASSERT_TRUE(ReachMainScreen(*s));
    ASSERT_TRUE(BackUp(*s, "a", "F5")); // exit status 0 on the closing notice

    EXPECT_EQ(floppy.Read("TALVI.DAT"), file);
    EXPECT_EQ(floppy.Read("TALVINOR.DAT"), std::string(277, '\0') + "EGA");
    // Nothing but the notice on the black screen: no word of a failure was ever written.
    EXPECT_EQ(s->Output().find("did not succeed"), std::string::npos);
    // Rows above and below the notice; text left over from the prompts or from mtools would show
    // in them.
    for (int row : {1, 4, 17, 24}) EXPECT_EQ(s->RowText(row), std::string(80, ' ')) << row;
}

// The copy fails: its messages stay on the screen from row 9 with the failure line under them
// until a key, then the closing notice, and the exit status says the back-up failed. Both
// files were saved before the copy in any case.
::testing::AssertionResult FailedBackUp(PtySession& s, const char* drive, std::string_view message) {
    s.Key("Esc");
    if (!s.WaitForScreenContaining("make a back-up copy", 10s)) return ScreenFailure(s, "no question");
    s.Send("Y");
    if (!s.WaitForText(5, 1, "Will you be using disk drive A or B?")) return ScreenFailure(s, "no drive question");
    s.Send(drive);
    if (!s.WaitForText(7, 1, std::string("Put your back-up disk in drive ") + drive))
        return ScreenFailure(s, "no disk prompt");
    s.Key("Space");
    const std::string line = std::string("The back-up copy to drive ") + drive + " did not succeed. Press any key...";
    if (!s.WaitForScreenContaining(line, 20s)) return ScreenFailure(s, "no failure line");
    s.Settle(300ms);
    // The wait above accepts the line anywhere on the screen; this search wants it at the start of
    // a row from 9 down. lineRow stays 0 when no row matches.
    int lineRow = 0;
    for (int row = 9; row <= 24 && lineRow == 0; ++row)
        if (s.RowText(row).starts_with(line)) lineRow = row;
    // Catches both misses: 0 for a line that was not found, and 9 for one with no row above it for
    // the copy's message.
    if (lineRow <= 9) return ScreenFailure(s, "the failure line is not under the copy's messages");
    bool shown = false;
    for (int row = 9; row < lineRow; ++row) shown = shown || s.RowText(row).find(message) != std::string::npos;
    if (!shown) return ScreenFailure(s, "the copy's message is not on the screen");
    if (s.Foreground(lineRow, 1) != EgaRgb(7) || s.Background(lineRow, 1) != EgaRgb(0))
        return ScreenFailure(s, "the failure line is not light grey on black");
    // The failure line has been on the screen through the Settle by now, so a program that did not
    // wait for a key would have ended.
    if (!s.Running()) return ScreenFailure(s, "ended without waiting for a key");

    s.Key("Down");
    const auto status = s.WaitExit(10s);
    // 3 is the exit status for a failed back-up, apart from the 0 of a good run. An empty status,
    // when the wait runs out, is reported as "none".
    if (status != 3) return ScreenFailure(s, "exit status " + (status ? std::to_string(*status) : "none"));
    if (s.Cp437At(5, 5) != 0xC9) return ScreenFailure(s, "no closing notice");
    return ::testing::AssertionSuccess();
}

TEST(SpineE2E, ACopyToAnUnconfiguredDriveIsShownAsFailed) {
    TempFolder folder;
    Floppy floppy; // knows drive A: only
    auto s = Start(folder.path(), {{"MTOOLSRC", floppy.config.string()}});
    ASSERT_TRUE(ReachMainScreen(*s));
    EXPECT_TRUE(FailedBackUp(*s, "B", "Cannot initialize 'B:'"));
    // The settings were saved before the copy was tried, so they are there at full size although
    // it failed.
    EXPECT_EQ(ReadBytes(folder / "TALVINOR.DAT").size(), 280u);
}

TEST(SpineE2E, ACopyToAFullFloppyIsShownAsFailed) {
    TempFolder folder;
    Floppy floppy;
    // 1,433,600 of the image's 1,474,560 bytes, which leaves less than 40,960 for the back-up.
    WriteBytes(floppy.place / "filler", std::string(1400 * 1024, 'f'));
    Floppy::Run("MTOOLSRC='" + floppy.config.string() + "' mcopy '" + (floppy.place / "filler").string() + "' a:");
    const std::string file = Stations(2000); // 92,000 bytes, more than is left
    WriteBytes(folder / "TALVI.DAT", file);
    auto s = Start(folder.path(), {{"MTOOLSRC", floppy.config.string()}});
    ASSERT_TRUE(ReachMainScreen(*s));
    EXPECT_TRUE(FailedBackUp(*s, "A", "Disk full"));
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), file);
}

// A write-protected floppy: an image its user may read but not write. Root may write any
// file, so as root the program runs as nobody.
TEST(SpineE2E, ACopyToAReadOnlyFloppyIsShownAsFailed) {
    TempFolder folder;
    Floppy floppy;
    namespace fs = std::filesystem;
    // Done only now, since mformat had to write the image in the constructor. This replaces the
    // whole mode, so nobody keeps the right to write, while reading stays open to the user the
    // program may be switched to below.
    fs::permissions(floppy.image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    WriteBytes(folder / "TALVI.DAT", Stations(3));
    PtyOptions options = In(folder.path(), {{"MTOOLSRC", floppy.config.string()}});
    if (::geteuid() == 0) {
        if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root, and setpriv is needed to run as nobody";
        // The unprivileged user has to create files in the program's folder and reach the image
        // through the floppy's. The image keeps its read-only mode, which is what makes the copy
        // fail.
        for (const fs::path& p : {folder.path(), floppy.place.path()})
            fs::permissions(p, fs::perms::all, fs::perm_options::add);
        // Written by root above, and the program saves it again before the copy, so the other user
        // needs write access.
        fs::permissions(folder / "TALVI.DAT", fs::perms::all, fs::perm_options::add);
        // Takes the program's path as setpriv's last argument, so it must come before
        // options.program is overwritten.
        options.args = {"--reuid=65534", "--regid=65534", "--clear-groups", options.program};
        options.program = "/usr/bin/setpriv";
    }
    PtySession s(options);
    ASSERT_TRUE(ReachMainScreen(s));
    EXPECT_TRUE(FailedBackUp(s, "A", "Permission denied"));
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), Stations(3));
    EXPECT_EQ(ReadBytes(folder / "TALVINOR.DAT").size(), 280u);
}

TEST(SpineE2E, SixteenColourTerminalRefusesThePaletteAndRunsAsCga) {
    TempFolder folder;
    WriteBytes(folder / "TALVI.DAT", Stations(3));
    auto s = Start(folder.path(), {{"TERM", "xterm-16color"}, {"COLORTERM", ""}});
    ASSERT_TRUE(ReachMainScreen(*s));
    EXPECT_EQ(s->RowText(1), std::string(36, ' ') + "TALVINOR" + std::string(36, ' '));
    // Three entries do not fill the window: the list starts on row 9 with entry 1 and stands
    // still, which puts entry 3 on row 11.
    EXPECT_EQ(s->Text(11, 25, 9), "Station 3");
    // Only a difference is asked for, not exact colours as in the palette tests.
    EXPECT_NE(s->Background(1, 1), s->Background(4, 1))
        << "the title bar and the frame still differ in colour";
    s->Key("Up");
    // In a short list the highlight itself moves, here from row 9 to entry 2 on row 10. Its mark
    // in column 12 is 0x11, where the scrolling list has 0x10.
    ASSERT_TRUE(s->WaitFor([&] { return s->Cp437At(10, 12) == 0x11; }));
    ASSERT_TRUE(LeaveWithoutBackUp(*s, "N"));
    const std::string settings = ReadBytes(folder / "TALVINOR.DAT");
    ASSERT_EQ(settings.size(), 280u);
    EXPECT_EQ(settings.substr(277), "CGA");
}

TEST(SpineE2E, DamagedEntriesFileIsShownSafelyAndRoundedToWholeRecords) {
    // The length is given because the string starts with a zero byte, at which a plain literal
    // would end. The Esc [2J inside would clear the screen if it reached the terminal as it is.
    const std::string controls = std::string("\0\a\b\t\n\r\x1b[2J\x7f\xff", 12);
    const std::string records = Record(std::numeric_limits<float>::quiet_NaN(), "Not a number") +
                                Record(std::numeric_limits<float>::infinity(), "Infinite") +
                                Record(146.52f, controls);
    struct Case {
        size_t extra; // bytes of a fourth record
        int entries;
    };
    // A record is 46 bytes, so half of one is 23. With 24 extra bytes the file is 162 long, 3.52
    // records, and counts as 4; with 22 it is 160 long, 3.48 records, and counts as 3.
    for (Case c : {Case{24, 4}, {22, 3}}) {
        SCOPED_TRACE(std::to_string(c.extra) + " bytes of a fourth record");
        TempFolder folder;
        // 24 bytes hold the 4-byte frequency and the first 20 of the description, enough for the
        // whole of "Cut short".
        const std::string file = records + Record(27.185f, "Cut short").substr(0, c.extra);
        WriteBytes(folder / "TALVI.DAT", file);
        auto s = Start(folder.path());
        ASSERT_TRUE(ReachMainScreen(*s));

        EXPECT_EQ(CountLineAt(*s, 28, c.entries), "ok");
        EXPECT_EQ(s->Text(9, 13, 9), "      NaN");
        EXPECT_EQ(s->Text(10, 13, 9), "      Inf");
        EXPECT_EQ(s->Text(11, 13, 9), " 146.5200");
        // One cell for each byte: a zero shows as a blank and the rest as their code page 437
        // glyphs, line feed, tab and Esc among them.
        for (size_t i = 0; i < controls.size(); ++i) {
            const auto byte = static_cast<uint8_t>(controls[i]);
            EXPECT_EQ(s->Glyph(11, 25 + static_cast<int>(i)), byte == 0 ? U' ' : Cp437ToUnicode(byte))
                << "byte " << int(byte);
        }
        // The box's right side still stands on the rows of the odd values, so none of them ran
        // over its column or moved the cursor.
        for (int row : {9, 10, 11, 12}) EXPECT_EQ(s->Cp437At(row, 68), 0xBA) << "row " << row;
        EXPECT_EQ(s->RowText(1), std::string(36, ' ') + "TALVINOR" + std::string(36, ' '));
        if (c.entries == 4) {
            EXPECT_EQ(s->Text(12, 25, 9), "Cut short");
        }

        ASSERT_TRUE(LeaveWithoutBackUp(*s, "N"));
        // Leaving saves whole records. The fourth is filled up with 22 zeros to 184 bytes in all,
        // while a tail of under half a record is cut off, which leaves the 138 bytes of the first
        // three.
        std::string expected = c.entries == 4 ? file + std::string(46 - c.extra, '\0') : records;
        EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), expected);
    }
}

} // namespace
} // namespace talvinor::test
