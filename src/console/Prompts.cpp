/*
 * Puts questions, menus and notices on the screen from a few console calls: set the colours, place
 * the cursor, write, and wait for a key where an answer is wanted. Questions with a fixed set of
 * answers share one loop that drops every other key. The helpers keep no state of their own, so
 * the colours and the cursor stay in the console as the last call left them. The arithmetic that
 * centres text is here too.
 */
#include "console/Prompts.h"

#include "console/Cp437.h"

#include <algorithm>

namespace talvinor {

void Sound(Console& console, ToneRecord tone) { console.Tone(tone.hertz, tone.ticks); }

// The key is raised to a capital before the lookup, so `accepted` must hold capitals: with "YN" a
// typed y is returned as Y.
char ChoiceKey(Console& console, std::string_view accepted, bool esc) {
    for (;;) {
        char c = static_cast<char>(console.WaitKey());
        c = UpperCaseLetter(c);
        if (c == '\0') continue; // no set holds it; the scan code comes next as a character
        if (esc && c == static_cast<char>(Key::Esc)) return c;
        if (accepted.find(c) != std::string_view::npos) return c;
    }
}

static void WriteChoice(Console& console, const MenuChoice& choice) {
    console.SetColours(Colour::Yellow);
    console.WriteText(choice.initial);
    console.SetColours(Colour::White);
    console.WriteText(choice.rest);
}

void InitialMenuRun(Console& console, int row, int col, const std::vector<MenuChoice>& choices) {
    console.SetCursor(row, col);
    for (const auto& choice : choices) WriteChoice(console, choice);
    console.WriteText("", true);
}

void InitialMenuSpread(Console& console, int row, const std::vector<MenuChoice>& choices) {
    for (const auto& choice : choices) {
        console.SetCursor(row, choice.col);
        WriteChoice(console, choice);
        console.WriteText("", true);
    }
}

char YesNoQuestion(Console& console, std::string_view text, bool esc) {
    console.SetColours(Colour::White);
    console.WriteText(text);
    console.SetColours(Colour::Yellow);
    console.WriteText("y");
    console.SetColours(Colour::White);
    console.WriteText("/");
    console.SetColours(Colour::Yellow);
    console.WriteText("n");
    console.SetColours(Colour::White);
    console.WriteText(")");
    return ChoiceKey(console, "YN", esc);
}

char ContinueOrCancel(Console& console, Position ready, Position space, Position cancel) {
    WriteAt(console, ready.row, ready.col, Colour::White, "Make sure the printer is ready", true);
    WriteAt(console, space.row, space.col, Colour::White, "Press the space bar to continue", true);
    WriteAt(console, cancel.row, cancel.col, Colour::White, "<ESC> to cancel", true);
    return ChoiceKey(console, " ", true);
}

void AnyKeyWait(Console& console) { console.WaitKeyEvent(); }

// The strings are written without line ends, so they stack up row by row from row 7 only if each
// of `rows` is exactly 80 characters long.
void MissingProgramNotice(Console& console, std::initializer_list<std::string_view> rows) {
    Sound(console, Tones::InstructionsMissing);
    console.SetColours(Colour::Yellow, Colour::Red, 0);
    console.SetCursor(7, 1);
    console.WriteText(std::string(80, ' '));
    for (std::string_view row : rows) console.WriteText(row);
    console.WriteText(std::string(80, ' '));
    AnyKeyWait(console);
}

std::string TypedLine(Console& console, int row, int col, std::string_view prompt) {
    console.SetCursor(row, col);
    return console.ReadLine(prompt);
}

void InvalidEntryNotice(Console& console, int row, int col, std::string_view text) {
    Sound(console, Tones::Refused);
    WriteAt(console, row, col, Colour::BlinkingYellow, text, true);
    console.SetColours(Colour::White);
}

void BlankRow(Console& console, int row) {
    console.SetCursor(row, 1);
    console.WriteText(std::string(80, ' '), true);
}

void BusyNotice(Console& console, int row, int col, std::string_view text) {
    WriteAt(console, row, col, Colour::BlinkingYellow, text, true);
    console.Present();
}

void WriteAt(Console& console, int row, int col, int fg, std::string_view text, bool lineEnd) {
    console.SetColours(fg);
    console.SetCursor(row, col);
    console.WriteText(text, lineEnd);
}

void WriteAt(Console& console, int row, int col, std::string_view text) {
    console.SetCursor(row, col);
    console.WriteText(text);
}

// An odd n is halved downwards, then raised by one if that gave an odd number: 7 gives 3 and then
// 4, 5 gives 2 and stays there, -3 gives -2.
int HalfToEven(int n) {
    int half = n >= 0 ? n / 2 : -((-n + 1) / 2); // rounded down, also below zero
    if (n % 2 != 0 && half % 2 != 0) ++half;
    return half;
}

// A text of 75 leaves 5 blanks and starts at column 2; one of 80 or more gives 0 or less and is
// raised to 1.
int CentredColumn(int length) { return std::max(HalfToEven(80 - length), 1); }

// Five characters in a width of ten start at offset 2 and leave three blanks on the right. The
// width must not be negative, since it is cast to an unsigned size.
std::string Centred(std::string_view text, int width) {
    std::string line(static_cast<size_t>(width), ' ');
    std::string_view shown = text.substr(0, static_cast<size_t>(width));
    line.replace((static_cast<size_t>(width) - shown.size()) / 2, shown.size(), shown);
    return line;
}

} // namespace talvinor
