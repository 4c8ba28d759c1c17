#include "app/MainScreen.h"

#include "app/MainScreenKeys.h"
#include "console/Prompts.h"
#include "numbers/NumberForms.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

namespace talvinor {

namespace {

constexpr int ListTop = 9;
constexpr int HighlightRow = 15; // where a long list keeps its current entry
constexpr int FrequencyWidth = 9;

constexpr char Arrow(int code) { return static_cast<char>(code); }
constexpr std::string_view VerticalLine = "\xBA";
constexpr std::string_view PointsRight = "\x10";
constexpr std::string_view PointsLeft = "\x11";

void Write(Console& c, int fg, int bg, std::string_view text) {
    c.SetColours(fg, bg);
    c.WriteText(text);
}

void Write(Console& c, int fg, int bg, std::initializer_list<std::string_view> pieces) {
    c.SetColours(fg, bg);
    for (std::string_view piece : pieces) c.WriteText(piece);
}

std::string_view Description(const FrequencyEntry& e) { return {e.Description.data(), e.Description.size()}; }

// Only a damaged file holds a frequency too wide for its column. Such a value is shown in
// nine characters of scientific notation after the "%" that marks it, so that the digits
// stay true and the box keeps its lines.
std::string FrequencyCell(float value) {
    std::string text = FrequencyFormat(value);
    if (text.size() <= FrequencyWidth) return text;
    return ScientificForm(value, std::signbit(value) ? 1 : 2);
}

// A horizontal line of the box: its left end, the frequency column, the joint above or below
// the column line, the description column and its right end.
std::string BoxLine(int left, int middle, int right) {
    return std::string(1, Arrow(left)) + std::string(11, Arrow(205)) + Arrow(middle) +
           std::string(44, Arrow(205)) + Arrow(right);
}

int CountLineColumn(int entryCount) {
    const int digits = static_cast<int>(std::to_string(entryCount).size());
    return HalfToEven(57 - (digits + 1));
}

// The legend's four places on a row: the blanks before the key, and the width of the place.
struct LegendPlace {
    int lead;
    size_t width;
};
constexpr LegendPlace LegendPlaces[4] = {{6, 26}, {0, 18}, {0, 18}, {3, 18}};

// Rows 2 and 3: each key of MainScreenKeys with a legend, in table order, in the next place.
void KeyLegend(Console& c) {
    int place = 0;
    for (const MainScreenKey& k : MainScreenKeys()) {
        if (k.legendKey == nullptr || place >= talvinor::LegendPlaces) continue;
        const LegendPlace& at = LegendPlaces[place % 4];
        if (place % 4 == 0) c.SetCursor(2 + place / 4, 1);
        const std::string key = std::string(static_cast<size_t>(at.lead), ' ') + k.legendKey;
        std::string label = std::string(" ") + k.legendLabel;
        if (key.size() + label.size() < at.width) label.resize(at.width - key.size(), ' ');
        Write(c, Colour::Yellow, Colour::Red, key);
        Write(c, Colour::White, Colour::Red, label);
        ++place;
    }
}

void ShortListRows(Program& p) {
    Console& c = p.console;
    for (int i = 1; i <= p.EntryCount(); ++i) {
        const FrequencyEntry& e = p.EntryTable[static_cast<size_t>(i - 1)];
        c.SetCursor(8 + i, 12);
        Write(c, Colour::White, Colour::Blue, {" ", FrequencyCell(e.Frequency), " "});
        c.SetCursor(8 + i, 24);
        Write(c, Colour::White, Colour::Blue, {" ", Description(e), " "});
    }
    const FrequencyEntry& current = p.Current();
    c.SetCursor(8 + p.CurrentEntry, 12);
    Write(c, Colour::Magenta, Colour::Cyan, {PointsLeft, FrequencyCell(current.Frequency), " "});
    c.SetCursor(8 + p.CurrentEntry, 24);
    Write(c, Colour::Magenta, Colour::Cyan, {" ", Description(current), PointsRight});
    c.SetColours(Colour::White, Colour::Blue, 0);
}

void EntryIndicator(Program& p) {
    Console& c = p.console;
    c.SetCursor(7, 51);
    if (p.CurrentEntry < 10000)
        Write(c, Colour::White, Colour::Blue, {"Entry #", PlainNumber(p.CurrentEntry), "    "});
    else
        Write(c, Colour::White, Colour::Blue, {"Entry # ", CountFormat(p.CurrentEntry)});
}

void LongListRows(Program& p) {
    Console& c = p.console;
    const int count = p.EntryCount();
    for (int row = ListTop; row < ListTop + ListWindowRows; ++row) {
        // The list wraps: above entry 1 come the last entries, below the last comes entry 1.
        int index = ((p.CurrentEntry - 1 + row - HighlightRow) % count + count) % count;
        const FrequencyEntry& e = p.EntryTable[static_cast<size_t>(index)];
        c.SetCursor(row, 11);
        if (row == HighlightRow) {
            Write(c, Colour::Yellow, Colour::Blue, {VerticalLine});
            Write(c, Colour::Magenta, Colour::Cyan, {PointsRight, FrequencyCell(e.Frequency), " "});
            Write(c, Colour::Yellow, Colour::Blue, {VerticalLine});
            Write(c, Colour::Magenta, Colour::Cyan, {" ", Description(e), PointsLeft});
        } else {
            Write(c, Colour::Yellow, Colour::Blue, {VerticalLine, " "});
            Write(c, Colour::White, Colour::Blue, {FrequencyCell(e.Frequency)});
            Write(c, Colour::Yellow, Colour::Blue, {" ", VerticalLine});
            Write(c, Colour::White, Colour::Blue, {" ", Description(e), " "});
        }
        Write(c, Colour::Yellow, Colour::Blue, {VerticalLine});
    }
}

} // namespace

void ShowMainScreen(Program& program) {
    Console& c = program.console;
    c.SetColours(Colour::White, Colour::Blue, 0);
    c.ClearScreen();
    c.SetCursor(25, 1);
    c.SetColours(Colour::Yellow, Colour::Blue);
    // The line end scrolls the blank rows 1-24 once; row 25 keeps the bar.
    c.WriteText(std::string(80, Arrow(178)), true);
    DrawMainFrame(program);
}

void DrawMainFrame(Program& program) {
    Console& c = program.console;

    c.SetCursor(1, 1);
    const std::string blanks(36, ' ');
    Write(c, Colour::White, Colour::Brown, {blanks, "TALVINOR", blanks});

    c.SetCursor(4, 1);
    Write(c, Colour::Brown, Colour::Blue, std::string(80, Arrow(223)));

    c.SetCursor(5, CountLineColumn(program.EntryCount()));
    Write(c, Colour::White, Colour::Blue, "Use ");
    Write(c, Colour::Yellow, Colour::Blue, std::string{Arrow(24), Arrow(25)});
    Write(c, Colour::White, Colour::Blue, {" to scroll", PlainNumber(program.EntryCount()), "entries "});

    c.SetColours(Colour::Yellow, Colour::Blue);
    c.SetCursor(6, 11);
    c.WriteText(BoxLine(201, 203, 187));

    c.SetCursor(7, 11);
    Write(c, Colour::Yellow, Colour::Blue, VerticalLine);
    Write(c, Colour::White, Colour::Blue, " Frequency ");
    Write(c, Colour::Yellow, Colour::Blue, VerticalLine);
    Write(c, Colour::White, Colour::Blue, " Description");
    c.SetCursor(7, 68);
    Write(c, Colour::Yellow, Colour::Blue, VerticalLine);

    c.SetColours(Colour::Yellow, Colour::Red);
    KeyLegend(c);

    c.SetColours(Colour::Yellow, Colour::Blue);
    c.SetCursor(8, 11);
    c.WriteText(BoxLine(204, 206, 185));
    c.SetCursor(23, 11);
    c.WriteText(BoxLine(200, 202, 188));

    if (program.EntryCount() <= ListWindowRows) {
        for (int row = ListTop; row < ListTop + ListWindowRows; ++row) {
            for (int col : {11, 23, 68}) {
                c.SetCursor(row, col);
                c.WriteText(VerticalLine);
            }
        }
    }
}

void DrawEntryList(Program& program) {
    if (program.EntryCount() <= ListWindowRows) {
        ShortListRows(program);
    } else {
        EntryIndicator(program);
        LongListRows(program);
    }
}

} // namespace talvinor
