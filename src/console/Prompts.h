#pragma once
// The few ways in which every screen asks a question, shows a menu, refuses a value and places
// its text.

#include "console/Console.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace talvinor {

namespace Colour {
constexpr int Black = 0, Blue = 1, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGrey = 7, Yellow = 14,
              White = 15, BlinkingYellow = 30;
} // namespace Colour

// The program's tones.
namespace Tones {
constexpr ToneRecord Refused{600, 2};
constexpr ToneRecord Duplicate{500, 1};
constexpr ToneRecord PrinterNotReady{600, 3};
constexpr ToneRecord DeleteQuestion{600, 3};
constexpr ToneRecord InstructionsMissing{700, 3};
constexpr ToneRecord KeyTooLong{550, 3};
constexpr ToneRecord KeyInUse{500, 3};
constexpr ToneRecord SaveFailed{600, 3};
} // namespace Tones
void Sound(Console& console, ToneRecord tone);

// One key, a-z taken as A-Z, until it is one of `accepted` (or Esc, when `esc`). Others are
// dropped silently. An extended key arrives as 0, then its scan code as a character.
char ChoiceKey(Console& console, std::string_view accepted, bool esc = false);

struct MenuChoice {
    std::string initial; // in yellow
    std::string rest;    // in white, with its own trailing blanks
    int col = 0;         // spread menus only: the column of the initial
};
// The choices one after another from (row, col), a line end after the last.
void InitialMenuRun(Console& console, int row, int col, const std::vector<MenuChoice>& choices);
// Each choice at its own column of `row`, each followed by a line end.
void InitialMenuSpread(Console& console, int row, const std::vector<MenuChoice>& choices);

// The question at the cursor in white ending with "(", then y/n), then the answer.
char YesNoQuestion(Console& console, std::string_view text, bool esc = false);

struct Position {
    int row;
    int col;
};
// "Make sure the printer is ready", "Press the space bar to continue", "<ESC> to cancel".
char ContinueOrCancel(Console& console, Position ready, Position space, Position cancel);

void AnyKeyWait(Console& console);

// The notice that a program to start cannot be found: its tone, then from row 7 a blank row,
// the 80-column `rows` in yellow on red and a blank row again, and a key.
void MissingProgramNotice(Console& console, std::initializer_list<std::string_view> rows);

std::string TypedLine(Console& console, int row, int col, std::string_view prompt);

void InvalidEntryNotice(Console& console, int row, int col, std::string_view text = "Invalid Entry");

// 80 blanks and a line end from column 1 of `row`, in the colours in force.
void BlankRow(Console& console, int row);

// A text in blinking yellow with a line end, sent to the display at once.
void BusyNotice(Console& console, int row, int col, std::string_view text);

// Text in one colour at a position (the colours' background stays as it is).
void WriteAt(Console& console, int row, int col, int fg, std::string_view text, bool lineEnd = false);
// Text at a position in the colours in force.
void WriteAt(Console& console, int row, int col, std::string_view text);

// Half of n, the half of an odd n going to the even neighbour (3.5 to 4, 2.5 to 2): where
// the program's centred lines have always started.
int HalfToEven(int n);
// The column that centres a text of `length` on the 80 columns, never left of column 1.
int CentredColumn(int length);
// `width` characters with the text (cut to the width) in the middle, an odd blank left over
// going to the right.
std::string Centred(std::string_view text, int width);

} // namespace talvinor
