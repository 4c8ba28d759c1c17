/*
 * Checks the instruction reader from its text to its exit: the page contents against the size of
 * the frame, the drawing of one page, the keys that turn pages, and the return to the main
 * program. Where the course of a run matters, KeyWaitConsole keeps a copy of the screen at each
 * key wait, so pages and notices that are later overwritten can still be compared.
 */
#include "InstructionsReader.h"

#include "HandBack.h"
#include "InstructionPages.h"
#include "console/Prompts.h"
#include "support/KeyWaitScreens.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvinor {
namespace {

using test::KeyWaitConsole;

// Row 3, "Page n of N", at each key wait.
std::vector<std::string> PageAtEachWait(const KeyWaitConsole& c) {
    std::vector<std::string> rows;
    for (const Screen& s : c.atWaits) rows.push_back(s.Text(3));
    return rows;
}

std::string PageRow(size_t n, size_t of) {
    std::string text = "Page " + std::to_string(n) + " of " + std::to_string(of);
    std::string row(80, ' ');
    // The text replaces blanks of equal number, so the row stays 80 long. "Page 1 of 3" has 11
    // characters, which leaves 69, halved to 34, and puts it in columns 35 to 45.
    row.replace((80 - text.size()) / 2, text.size(), text);
    return row;
}

TEST(InstructionPages, EveryPageFitsItsFrameAndEveryKeyOfTheProgramIsExplained) {
    const auto& pages = InstructionPages();
    ASSERT_GE(pages.size(), 2u);
    // The text of all pages is joined, so a word may move to another page without failing the
    // test, but may not vanish.
    std::string all;
    for (const auto& page : pages) {
        SCOPED_TRACE(page.heading);
        // The frame stands in columns 3 and 78, which leaves 74 columns, 4 to 77, between its
        // sides.
        EXPECT_LE(page.heading.size(), 74u);
        EXPECT_LE(page.lines.size(), static_cast<size_t>(PageLines));
        for (const auto& line : page.lines) EXPECT_LE(line.size(), static_cast<size_t>(PageWidth)) << line;
        all += page.heading + "\n";
        for (const auto& line : page.lines) all += line + "\n";
    }
    for (const char* word : {"opening screen", "main screen", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "Esc",
                             "Up", "Down", "Palette", "back-up", "TALVI.DAT", "TALVINOR.DAT", "PgDn", "PgUp"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
    for (const char* receiver : {"Enter on the main screen", "--rig HOST:PORT", "TALVINOR_RIG"})
        EXPECT_NE(all.find(receiver), std::string::npos) << receiver;
}

TEST(InstructionsReader, TheFirstPageInTheProgramsFrameAndColours) {
    FakeConsole c;
    // Pages are counted from 0 in the call and from 1 on the screen, hence the 1 in the row
    // expected below.
    DrawInstructionPage(c, InstructionPages(), 0);
    const Screen& s = c.screen;

    EXPECT_NE(c.Row(1).find("TALVINOR"), std::string::npos);
    EXPECT_EQ(s.At(1, 1).bg, Colour::Brown);
    EXPECT_EQ(s.At(2, 80).bg, Colour::Red);
    EXPECT_EQ(c.Row(3), PageRow(1, InstructionPages().size()));
    EXPECT_EQ(s.At(4, 1).ch, 0xDF);
    EXPECT_EQ(s.At(4, 80).fg, Colour::Brown);
    // The double frame in yellow on blue, columns 3 to 78, rows 5 to 23.
    const std::pair<std::pair<int, int>, uint8_t> corners[] = {
        {{5, 3}, 0xC9},  {{5, 78}, 0xBB},  {{7, 3}, 0xCC},  {{7, 78}, 0xB9},
        {{23, 3}, 0xC8}, {{23, 78}, 0xBC}, {{15, 3}, 0xBA}, {{15, 78}, 0xBA}};
    for (auto [at, ch] : corners) {
        EXPECT_EQ(s.At(at.first, at.second).ch, ch) << at.first << "," << at.second;
        EXPECT_EQ(s.At(at.first, at.second).fg, Colour::Yellow);
        EXPECT_EQ(s.At(at.first, at.second).bg, Colour::Blue);
    }
    EXPECT_NE(c.Row(6).find(InstructionPages()[0].heading), std::string::npos);
    EXPECT_EQ(c.Text(8, 5, static_cast<int>(InstructionPages()[0].lines[0].size())),
              InstructionPages()[0].lines[0]);
    EXPECT_EQ(s.At(8, 5).fg, Colour::White);
    EXPECT_EQ(s.At(24, 40).bg, Colour::Blue);
    EXPECT_EQ(c.Row(25), std::string(80, '\xB2'));
}

TEST(InstructionsReader, PagesTurnWithPgDnSpaceAndPgUpAndStopAtBothEnds) {
    // The test brings its own three pages, so its list of page numbers does not depend on how long
    // the real instructions are.
    const std::vector<InstructionPage> pages = {
        {"One", {"first"}}, {"Two", {"second"}}, {"Three", {"third"}}};
    KeyWaitConsole c;
    c.Press(Scan::PgUp);                              // already on the first page
    c.Press(Scan::PgDn).Type(" ");                    // to page 3
    c.Press(Scan::PgDn).Type(" ");                    // already on the last
    c.Type("xq\r").Press(Scan::Down).Press(Scan::F1); // ignored
    c.Press(Scan::PgUp).Esc();

    ReadInstructions(c, pages);

    EXPECT_TRUE(c.keys.empty());
    // There is one row for each of the twelve keys, taken before the key acts: PgUp and the first
    // PgDn are both pressed on page 1, the first space on page 2, and the last PgUp on page 3. Esc
    // is then pressed on page 2.
    const std::vector<std::string> expected = {PageRow(1, 3), PageRow(1, 3), PageRow(2, 3), PageRow(3, 3),
                                               PageRow(3, 3), PageRow(3, 3), PageRow(3, 3), PageRow(3, 3),
                                               PageRow(3, 3), PageRow(3, 3), PageRow(3, 3), PageRow(2, 3)};
    EXPECT_EQ(PageAtEachWait(c), expected);
    // Esc leaves the last page on the screen, so its text can still be read after the return.
    EXPECT_EQ(c.Text(8, 5, 6), "second");
    EXPECT_TRUE(c.tones.empty());
}

TEST(InstructionsReader, ALongerPageIsRedrawnWholeWhenAShorterOneFollows) {
    const std::vector<InstructionPage> pages = {{"Long", {"a", "b", "c", "d"}}, {"Short", {"z"}}};
    FakeConsole c;
    c.Type(" ").Esc();
    ReadInstructions(c, pages);
    EXPECT_EQ(c.Text(8, 5, 1), "z");
    // Row 9 held "b" on the longer page. Blanks from column 4 to 77 show that the rows a shorter
    // page does not use are cleared too.
    EXPECT_EQ(c.Text(9, 4, 74), std::string(74, ' '));
}

TEST(HandBack, TalvinorIsChainedToByName) {
    FakeConsole c;
    c.chainTargetExists = true;
    // On the fake console a successful chain ends in ProgramEnded, so the call does not come back,
    // just as a program that has been replaced does not.
    EXPECT_THROW(HandBackToTalvinor(c), ProgramEnded);
    EXPECT_EQ(c.chained, std::vector<std::string>{"talvinor"});
}

TEST(HandBack, WithoutTalvinorANoticeAKeyAndTheEnd) {
    KeyWaitConsole c;
    c.Type("k");
    // A try block is used because the exit status has to be read from the exception. FAIL covers
    // the case in which the call simply returns.
    try {
        HandBackToTalvinor(c);
        FAIL() << "went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.status, 1);
    }
    EXPECT_TRUE(c.keys.empty());
    EXPECT_EQ(c.tones, (std::vector<ToneRecord>{{700, 3}}));
    ASSERT_EQ(c.atWaits.size(), 1u);
    // The notice is looked for in the screen kept at the key wait, since row 8 is blank again by
    // the time the call has ended.
    EXPECT_NE(c.atWaits[0].Text(8).find("Cannot find the program talvinor!"), std::string::npos);
    EXPECT_EQ(c.atWaits[0].At(8, 1).bg, Colour::Red);
    EXPECT_EQ(c.Row(8), std::string(80, ' ')); // cleared after the key
    EXPECT_EQ(c.screen.Background(), Colour::Black);
}

} // namespace
} // namespace talvinor
