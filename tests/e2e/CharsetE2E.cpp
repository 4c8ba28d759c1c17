// The program on terminals whose locale is not UTF-8: the C locale, which has ASCII only, and
// ISO-8859-1. Each screen must stand where it stands on a UTF-8 terminal, cell for cell, with
// its boxes drawn in the terminal's own line-drawing characters.

#include "console/Cp437.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvinor::test {
namespace {

namespace fs = std::filesystem;

// An ISO-8859-1 locale made for the tests in a folder of their own, where the C library
// finds it through LOCPATH: nothing of the machine's own locales is needed or changed.
const fs::path* Latin1LocaleFolder() {
    static TempFolder folder;
    static const bool made = [] {
        const std::string command = "localedef -i en_US -f ISO-8859-1 '" +
                                    (folder.path() / "en_US.ISO-8859-1").string() + "' >/dev/null 2>&1";
        // Its status is 1 also for mere warnings, after which the locale is made all the same.
        [[maybe_unused]] const int status = std::system(command.c_str());
        return fs::exists(folder.path() / "en_US.ISO-8859-1" / "LC_CTYPE");
    }();
    return made ? &folder.path() : nullptr;
}

struct Locale {
    std::string name;
    Env env;
    bool latin1 = false;
};

struct Cell {
    char32_t glyph;
    Rgb fg, bg;
};
using Snapshot = std::vector<std::vector<Cell>>; // rows 1-25, columns 1-80

bool operator==(const Cell& a, const Cell& b) { return a.glyph == b.glyph && a.fg == b.fg && a.bg == b.bg; }

// The screen once it has stood still: on a busy machine a frame may come in more than one read.
Snapshot Take(PtySession& s) {
    auto now = [&s] {
        Snapshot shot(25, std::vector<Cell>(80));
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col)
                shot[row - 1][col - 1] = {s.Glyph(row, col) == 0 ? U' ' : s.Glyph(row, col),
                                          s.Foreground(row, col), s.Background(row, col)};
        return shot;
    };
    s.Settle(150ms);
    Snapshot shot = now();
    for (int tries = 0; tries < 20; ++tries) {
        s.Settle(150ms);
        Snapshot again = now();
        if (again == shot) break;
        shot = std::move(again);
    }
    return shot;
}

std::string RowText(const Snapshot& shot, int row) {
    std::string text;
    for (const Cell& cell : shot[row - 1]) AppendUtf8(text, cell.glyph);
    return text;
}

bool IsCorner(uint8_t ch) {
    for (int c :
         {0xC9, 0xBB, 0xC8, 0xBC, 0xDA, 0xBF, 0xC0, 0xD9, 0xD5, 0xB8, 0xD4, 0xBE, 0xD6, 0xB7, 0xD3, 0xBD})
        if (ch == c) return true;
    return false;
}

// The single-line corner of the same shape, as the terminal's line-drawing set shows it.
char32_t SingleCorner(uint8_t ch) {
    switch (ch) {
    case 0xC9:
    case 0xDA:
    case 0xD5:
    case 0xD6:
        return U'┌';
    case 0xBB:
    case 0xBF:
    case 0xB8:
    case 0xB7:
        return U'┐';
    case 0xC8:
    case 0xC0:
    case 0xD4:
    case 0xD3:
        return U'└';
    default:
        return U'┘';
    }
}

bool IsLineDrawing(char32_t glyph) { return glyph >= 0x2500 && glyph <= 0x257F; }

// What a cell of the UTF-8 screen must be in the other locale: the same colours always, the
// same ASCII character, a corner as the single-line corner, a line as a line, a letter of the
// code page as itself where the locale has it and "?" where it has not; anything else one
// visible glyph.
// A screen drawn with lines must have its corners: boxes of blocks, like the opening screen's,
// have none.
::testing::AssertionResult SameLayout(const Snapshot& utf8, const Snapshot& other, const Locale& locale,
                                      bool lines = true) {
    int corners = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            const Cell& want = utf8[row - 1][col - 1];
            const Cell& got = other[row - 1][col - 1];
            auto failure = [&](const char* what) {
                return ::testing::AssertionFailure()
                       << locale.name << " row " << row << " col " << col << ": " << what << " (U+"
                       << std::hex << int(want.glyph) << " shown as U+" << int(got.glyph) << ")";
            };
            // A blank's foreground shows nowhere, and the renderer leaves it as it finds it.
            if (got.bg != want.bg || (want.glyph != ' ' && got.fg != want.fg)) return failure("colours moved");
            const uint8_t ch = UnicodeToCp437(want.glyph).value_or('?');
            if (want.glyph < 0x80) {
                if (got.glyph != want.glyph) return failure("text moved");
            } else if (IsCorner(ch)) {
                ++corners;
                if (got.glyph != SingleCorner(ch))
                    return failure("corner not drawn as a line-drawing corner");
            } else if (IsLineDrawing(want.glyph)) {
                if (!IsLineDrawing(got.glyph)) return failure("line not drawn as a line");
            } else if (want.glyph >= 0xC0 && want.glyph <= 0xFF) { // the code page's Latin letters
                if (got.glyph != (locale.latin1 ? want.glyph : U'?')) return failure("letter");
            } else if (got.glyph == 0 || got.glyph == ' ') {
                return failure("glyph lost");
            }
        }
    }
    if (lines && corners == 0) return ::testing::AssertionFailure() << "no box on the screen";
    return ::testing::AssertionSuccess();
}

// The same run of screens in a locale: the opening screen, the main screen with an entry of
// accented letters, the add screen with one typed, and the main screen again after it.
struct ScreensRun {
    Snapshot opening, main, adding, added;
    std::string file;
    std::string output;
};

ScreensRun RunScreens(Env env, bool latin1, std::string_view typedDescription) {
    TempFolder folder;
    WriteBytes(folder / "TALVI.DAT",
               Record(146.52f, "Caf\x82 Z\x81rich, \xa5o\xa4o") + Record(121.5f, "Tower"));
    PtyOptions options = In(folder.path(), std::move(env));
    options.latin1 = latin1;
    PtySession s(options);
    ScreensRun run;
    EXPECT_TRUE(s.WaitForScreenContaining("<SPACE BAR>", 10s)) << s.ScreenText();
    run.opening = Take(s);
    EXPECT_TRUE(ReachMainScreen(s));
    run.main = Take(s);
    s.Key("F1");
    EXPECT_TRUE(s.WaitForScreenContaining("Frequency:", 10s)) << s.ScreenText();
    s.TypeLine("147.3");
    EXPECT_TRUE(s.WaitForScreenContaining("Description:", 10s)) << s.ScreenText();
    s.Settle(50ms);
    s.Send(typedDescription);
    s.Key("Enter");
    EXPECT_TRUE(s.WaitForScreenContaining("now 3 entries", 10s)) << s.ScreenText();
    EXPECT_TRUE(s.WaitFor([&] { return s.CursorRow() == 17 && s.CursorCol() == 13; }, 10s)) << s.ScreenText();
    run.adding = Take(s);
    s.Key("Enter");
    EXPECT_TRUE(s.WaitForScreenContaining("<F1> Add", 10s)) << s.ScreenText();
    run.added = Take(s);
    s.Key("Esc");
    EXPECT_TRUE(s.WaitForScreenContaining("make a back-up copy", 10s)) << s.ScreenText();
    s.Settle(50ms);
    s.Send("n");
    EXPECT_EQ(s.WaitExit(20s), 0) << s.ScreenText();
    run.file = ReadBytes(folder / "TALVI.DAT");
    run.output = s.Output();
    return run;
}

// The screens in `locale` against the same screens on a UTF-8 terminal.
void CheckScreensIn(const Locale& locale) {
    const ScreensRun utf8 = RunScreens({}, false, "Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9\x65");
    // On a UTF-8 terminal the glyphs go as Unicode, and the alternate set is never used.
    EXPECT_EQ(utf8.output.find("\x1b(0"), std::string::npos);
    EXPECT_NE(RowText(utf8.main, 9).find("Café Zürich, Ñoño"), std::string::npos) << RowText(utf8.main, 9);
    ASSERT_EQ(utf8.file.size(), 3u * 46);
    EXPECT_EQ(utf8.file.substr(2 * 46 + 4, 12), "Cr\x8ame br\x96l\x82"
                                                "e");

    const ScreensRun other =
        RunScreens(locale.env, locale.latin1, locale.latin1 ? "Cr\xe8me br\xfbl\xe9\x65" : "Cr\xe8me");
    EXPECT_TRUE(SameLayout(utf8.opening, other.opening, locale, false));
    EXPECT_TRUE(SameLayout(utf8.main, other.main, locale));
    if (locale.latin1) { // in C the typed letters differ
        EXPECT_TRUE(SameLayout(utf8.adding, other.adding, locale));
        EXPECT_TRUE(SameLayout(utf8.added, other.added, locale));
    }
    EXPECT_NE(RowText(other.main, 9).find(locale.latin1 ? "Café Zürich, Ñoño" : "Caf? Z?rich, ?o?o"),
              std::string::npos)
        << RowText(other.main, 9);
    // The highlighted entry's pointers and the arrows of row 5, where the terminal has no
    // arrows of its own.
    EXPECT_EQ(other.main[8][11].glyph, U'<');
    EXPECT_EQ(other.main[8][66].glyph, U'>');
    EXPECT_NE(RowText(other.main, 5).find("Use ^v to scroll"), std::string::npos) << RowText(other.main, 5);

    // The locale's own bytes only: ASCII in C; in ISO-8859-1 no C1 control among them.
    for (char c : other.output) {
        const auto b = static_cast<uint8_t>(c);
        if (locale.latin1)
            ASSERT_FALSE(b >= 0x80 && b < 0xA0) << int(b);
        else
            ASSERT_LT(b, 0x80);
    }
    // A typed letter is read in the locale's code set and kept as the code page's letter;
    // one the locale cannot type is not there to be read.
    ASSERT_EQ(other.file.size(), 3u * 46);
    EXPECT_EQ(other.file.substr(2 * 46 + 4, 12), locale.latin1 ? "Cr\x8ame br\x96l\x82"
                                                                 "e"
                                                               : "Crme        ");
}

TEST(CharsetE2E, TheCLocaleGetsAsciiAndTheTerminalsLinesInTheSameCells) {
    CheckScreensIn({"C", {{"LC_ALL", "C"}, {"LANG", ""}}});
}

TEST(CharsetE2E, AnIso8859Dash1LocaleGetsItsLettersAndTheTerminalsLinesInTheSameCells) {
    const fs::path* folder = Latin1LocaleFolder();
    if (folder == nullptr)
        GTEST_SKIP()
            << "localedef could not make an ISO-8859-1 locale from en_US: install the locales package";
    CheckScreensIn({"ISO-8859-1", {{"LC_ALL", "en_US.ISO-8859-1"}, {"LOCPATH", folder->string()}}, true});
}

} // namespace
} // namespace talvinor::test
