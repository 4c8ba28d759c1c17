/*
 * Runs the edit command on scripted key presses against a fake console, then checks the screen,
 * the table in memory, the tones and the stored file. Edit builds a new program for each script
 * and hands it back where the command waits for a key the script does not have, or after it has
 * returned. A script that stops early therefore shows a dialogue halfway, and one that ends in Esc
 * or Q shows what the command leaves behind. Screen rows are compared as 80-column strings, so a
 * shift of one column fails a test.
 */
#include "entries/EditEntry.h"

#include "entries/EntryFixture.h"
#include "entries/FrequencyRule.h"
#include "numbers/NumberForms.h"

#include <gtest/gtest.h>
#include <memory>

namespace talvinor {
namespace {

using test::Foregrounds;
using test::NumberedEntries;
using test::Padded;
using test::RecordBytes;

// Entry 5 of 12 is the current one, at 146.52; entry 1 is at 7 and entry 6 at 147.
std::vector<FrequencyEntry> TwelveEntries() {
    // The numbered entries run from 101 to 112. The values 7 and 147 are set apart from them so
    // that the duplicate tests have frequencies of one and three digits to type.
    auto entries = NumberedEntries(12);
    entries[0].Frequency = 7;
    // 146.52 has no exact single value, so it goes through ToSingle here and in the expectations;
    // a comparison with the plain double would fail.
    entries[4] = MakeEntry(ToSingle(146.52), "Current");
    entries[5].Frequency = 147;
    return entries;
}

// The command run anew on a script, stopped where it waits for a key (or run to its end).
std::unique_ptr<test::EntryCommandTest> Edit(std::string_view script, bool stored = false) {
    // The fixture holds references into its own FakeProgram. It stays at one heap address, because
    // a copy would still refer to the console and program of the fixture it was copied from.
    auto t = std::make_unique<test::EntryCommandTest>();
    if (stored)
        t->UseStoredTable(TwelveEntries(), 5);
    else
        t->UseTable(TwelveEntries(), 5);
    test::SetKey(t->program.Settings, 2, 'M', "Marine channel");
    t->console.Type(script);
    // The result is dropped on purpose: a script may end in the middle of the command or after it,
    // and each test checks the state it expects.
    t->StopsWaiting(EditEntry);
    return t;
}

// Builds row 17 for one-digit and two-digit entry numbers. The lead-in takes 20 columns, the
// frequency 9 and the gap 2, so the description starts in column 32 and ends in 73, and 7 blanks
// fill the row to 80.
std::string EntryLine(std::string_view frequency, std::string_view description) {
    return " \x11 Entry# 5 of 12 \x10 " + std::string(frequency) + "  " + Padded(description, 42) +
           std::string(7, ' ');
}

TEST(EditEntry, EmptyTableDrawsNothingAndReadsNoKey) {
    test::EntryCommandTest t;
    WriteAt(t.console, 10, 1, Colour::White, "main screen");
    t.console.Type("F");
    // False means that the command returned by itself instead of waiting for a key. The F is still
    // in the queue below, which shows that it was not read either.
    EXPECT_FALSE(t.StopsWaiting(EditEntry));
    EXPECT_EQ(t.console.Row(10).substr(0, 11), "main screen");
    EXPECT_EQ(t.console.keys.size(), 1u);
}

TEST(EditEntry, DrawsItsScreenTheMenuAndTheEntryLine) {
    auto t = Edit("");
    const FakeConsole& c = t->console;
    EXPECT_EQ(c.Row(1), std::string(80, '\xdf'));
    EXPECT_EQ(c.Row(2), std::string(35, ' ') + "EDIT ENTRY" + std::string(35, ' '));
    EXPECT_EQ(c.Row(3), std::string(80, '\xdc'));
    EXPECT_EQ(c.Row(25), std::string(80, '\xb2'));
    EXPECT_EQ(c.Text(7, 2, 1), "\xc9");
    EXPECT_EQ(c.Text(11, 5, 4), "M  M");
    EXPECT_EQ(c.Row(5),
              std::string(19, ' ') + "Frequency      Description      Quit edting" + std::string(18, ' '));
    // The yellow cells are columns 20, 35 and 52, the first letters of the three choices and the
    // keys that select them.
    EXPECT_EQ(Foregrounds(c, 5, 20, 43),
              "e" + std::string(14, 'f') + "e" + std::string(16, 'f') + "e" + std::string(10, 'f'));
    EXPECT_EQ(c.Row(17), EntryLine(" 146.5200", "Current"));
    EXPECT_EQ(Foregrounds(c, 17, 2, 20), "ee" + std::string(15, 'f') + "eef");
}

TEST(EditEntry, EntryLineWithFiveDigitNumbersEndsAtColumn80) {
    test::EntryCommandTest t;
    t.UseTable(NumberedEntries(37500), 12345);
    t.program.Current() = MakeEntry(1234.5f, std::string(42, 'd'));
    ASSERT_TRUE(t.StopsWaiting(EditEntry));
    // Five-digit numbers make the lead-in 27 columns instead of 20. With 9 for the frequency, 2
    // for the gap and 42 for the description that is exactly 80, so nothing is left for trailing
    // blanks.
    EXPECT_EQ(t.console.Row(17), " \x11 Entry# 12345 of 37500 \x10 1234.5000  " + std::string(42, 'd'));
}

TEST(EditEntry, OtherKeysAreIgnoredAndQOrEscLeaveAClearedScreen) {
    for (const char* script : {"x1\x1b", "xq", "Q"}) {
        auto t = Edit(script);
        // An empty queue shows that the ignored keys were read and dropped, and that the last key
        // was the one that ended the command.
        EXPECT_TRUE(t->console.keys.empty()) << script;
        EXPECT_TRUE(t->console.tones.empty()) << script;
        EXPECT_TRUE(t->LeftClearedWithBar()) << script;
        EXPECT_EQ(RecordBytes(t->program.EntryTable), RecordBytes(TwelveEntries()));
    }
}

TEST(EditEntry, FrequencyQuestionAnsweredNChangesNothing) {
    auto t = Edit("F");
    EXPECT_EQ(t->console.Row(19), std::string(28, ' ') + "Edit Frequency? (y/n)" + std::string(31, ' '));
    EXPECT_EQ(Foregrounds(t->console, 19, 29, 21), std::string(17, 'f') + "efef");

    // N only goes back to the menu, so the script needs Esc to end the command before the cleared
    // screen can be checked.
    t = Edit("FN\x1b");
    EXPECT_TRUE(t->console.keys.empty());
    EXPECT_EQ(RecordBytes(t->program.EntryTable), RecordBytes(TwelveEntries()));
    EXPECT_TRUE(t->LeftClearedWithBar());
}

TEST(EditEntry, RefusedFrequencyShowsInvalidEntryAndAsksAgain) {
    // The accepted range is above 0 and up to 1300. Empty input and a word are refused in the same
    // way as numbers outside that range.
    for (const char* typed : {"", "0", "1300.0001", "a word that is long enough to wrap"}) {
        auto t = Edit(std::string("FY") + typed + "\r");
        EXPECT_EQ(t->console.tones, (std::vector<ToneRecord>{{600, 2}})) << typed;
        EXPECT_EQ(t->console.Text(21, 30, 14), "Invalid Entry ") << typed;
        EXPECT_EQ(t->console.screen.At(21, 30).fg, Colour::BlinkingYellow);
        EXPECT_EQ(t->console.Text(19, 1, 79), std::string(29, ' ') + "New Frequency: " + std::string(35, ' '))
            << typed;
        EXPECT_EQ(t->console.screen.CursorRow(), 19);
        // The prompt fills columns 30 to 44, so the cursor in column 45 with blanks after the
        // prompt shows that the refused text was erased and the question asked again.
        EXPECT_EQ(t->console.screen.CursorCol(), 45);
        EXPECT_EQ(t->program.Current().Frequency, ToSingle(146.52));
    }
}

TEST(EditEntry, DuplicateQuestionIsCentredUnderTheTypedLine) {
    const struct {
        std::string typed;
        int col;
    } cases[] = {
        {"7", 21},
        {"147", 20},
        {"147.0", 19},
        {"146.52", 18}, // the entry's own frequency counts too
        {"147.00000", 17},
        {"147" + std::string(38, ' '), 1},
        {"147" + std::string(39, ' '), 1}, // the centring would give column 0
        {"147" + std::string(47, ' '), 1},
    };
    // The message is the typed text plus 37 characters, and its column is (80 - length) / 2
    // rounded down, but at least 1. For 146.52 that is 80 - 43 = 37, halved to 18; for 42 typed
    // characters it is 80 - 79 = 1, halved to 0 and raised to 1.
    for (const auto& c : cases) {
        auto t = Edit("FY" + c.typed + "\r");
        const std::string message = c.typed + " Already exists. Enter another? (y/n)";
        // Two rows are joined because the longest case, 50 typed characters, makes a message of 87
        // that runs on into row 22.
        std::string rows = t->console.Row(21) + t->console.Row(22);
        EXPECT_EQ(rows.substr(static_cast<size_t>(c.col - 1), message.size()), message) << c.typed.size();
        EXPECT_EQ(rows.find_first_not_of(' '), static_cast<size_t>(c.col - 1)) << c.typed.size();
        EXPECT_EQ(t->console.tones, (std::vector<ToneRecord>{{500, 1}}));
    }
}

TEST(EditEntry, DuplicateAnsweredNKeepsTheEntryAndYAsksAgain) {
    auto t = Edit("FY147\rN");
    EXPECT_EQ(t->console.Row(19), std::string(80, ' '));
    EXPECT_EQ(t->console.Row(21), std::string(80, ' '));
    EXPECT_EQ(t->console.Row(17), EntryLine(" 146.5200", "Current"));
    EXPECT_EQ(t->program.Current().Frequency, ToSingle(146.52));

    // Y clears the question on row 21 and puts the cursor back behind an empty prompt, as after a
    // refused number.
    t = Edit("FY147\rY");
    EXPECT_EQ(t->console.Row(21), std::string(80, ' '));
    EXPECT_EQ(t->console.Text(19, 1, 44), std::string(29, ' ') + "New Frequency: ");
    EXPECT_EQ(t->console.screen.CursorCol(), 45);
}

TEST(EditEntry, NewFrequencyShowsOnRow17AndTheFileKeepsTheOldValues) {
    auto t = Edit("FY147.5\r", true);
    // 147.5 is exact in binary, so the literal can be compared without ToSingle.
    EXPECT_EQ(t->program.Current().Frequency, 147.5f);
    EXPECT_EQ(t->console.Row(19), std::string(80, ' '));
    EXPECT_EQ(t->console.Row(17), EntryLine(" 147.5000", "Current"));
    EXPECT_EQ(t->program.CurrentEntry, 5);
    EXPECT_EQ(t->program.EntryCount(), 12);

    t = Edit("FY147.5\rDYRenamed\r\x1b", true);
    EXPECT_EQ(DescriptionText(t->program.Current()), Padded("Renamed", 42));
    // Both edits are in the table by now, yet the file still holds the twelve records it was
    // given: the command changes memory only and leaves saving to others.
    EXPECT_EQ(t->FileBytes(), RecordBytes(TwelveEntries()));
    EXPECT_TRUE(t->LeftClearedWithBar());
}

TEST(EditEntry, NewDescriptionFollowsTheShortCutRule) {
    auto t = Edit("D");
    EXPECT_EQ(t->console.Row(19), std::string(27, ' ') + "Edit Description? (y/n)" + std::string(30, ' '));

    t = Edit("DN");
    EXPECT_EQ(t->console.Row(19), std::string(80, ' '));
    EXPECT_EQ(DescriptionText(t->program.Current()), Padded("Current", 42));

    t = Edit("DY");
    EXPECT_EQ(t->console.Text(19, 1, 19), "  New Description: ");
    EXPECT_EQ(t->console.screen.CursorCol(), 20);

    const struct {
        std::string typed;
        std::string stored;
    } cases[] = {
        {"m", Padded("Marine channel", 42)},
        {"M", Padded("Marine channel", 42)},
        {"MM", Padded("MM", 42)},
        {"", std::string(42, ' ')},
        {std::string(50, 'x'), std::string(42, 'x')},
    };
    // A lone m or M becomes the description of key 2, while MM is kept as typed. An empty answer
    // is accepted and blanks the description, and 50 characters are cut to the 42 that a record
    // holds.
    for (const auto& c : cases) {
        t = Edit("DY" + c.typed + "\r");
        EXPECT_EQ(DescriptionText(t->program.Current()), c.stored) << c.typed;
        EXPECT_EQ(t->console.Text(17, 32, 42), c.stored) << c.typed;
        EXPECT_EQ(t->console.Row(19), std::string(80, ' ')) << c.typed;
    }
}

} // namespace
} // namespace talvinor
