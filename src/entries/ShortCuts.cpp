/*
 * Replaces a one-character description by the stock text of its key, and draws the box that lists
 * the keys. DrawShortCutBox draws the frame and calls keyLine once for each key, so the calling
 * screen decides what a line shows; DrawShortCutPanel fills it from the settings.
 */
#include "entries/ShortCuts.h"

#include "console/Cp437.h"
#include "console/Prompts.h"

namespace talvinor {

// Text that is not exactly one character, or matches no key, comes back as typed with matchedKey
// at 0. When two keys hold the same character, the lower number wins.
std::string ExpandShortCut(const SettingsRecord& settings, std::string_view typed, int* matchedKey) {
    if (matchedKey) *matchedKey = 0;
    if (typed.size() == 1) {
        const char c = UpperCaseLetter(typed.front());
        for (int k = 1; k <= ShortCutKeyCount; ++k) {
            // A key never set holds byte 0, which no typed character can be.
            const char key = KeyCharacter(settings, k);
            if (key != '\0' && key == c) {
                if (matchedKey) *matchedKey = k;
                return KeyDescription(settings, k);
            }
        }
    }
    return std::string(typed);
}

namespace {

constexpr char DoubleVertical = '\xba';

// The rule spans columns 2 to 79 (1 + 36 + 1 + 39 + 1 = 78), which puts the middle piece on the
// divider in column 39.
void BoxRule(Console& c, int row, char left, char middle, char right) {
    WriteAt(c, row, 2, Colour::Yellow,
            left + std::string(36, '\xcd') + middle + std::string(39, '\xcd') + right);
}

} // namespace

// Key 5 is on row 14, the last of the left half; key 6 starts again at row 10 on the right.
int ShortCutRow(int k) { return k <= 5 ? 9 + k : 4 + k; }

int ShortCutColumn(int k) { return k <= 5 ? 4 : 41; }

void DrawShortCutBox(Console& c, const std::function<void(int k)>& keyLine) {
    c.SetColours(Colour::White, Colour::Blue);
    WriteAt(c, 8, 26, Colour::White, "User Defined Short Cut Keys");

    WriteAt(c, 8, 2, Colour::Yellow, std::string(1, DoubleVertical));
    WriteAt(c, 8, 79, Colour::Yellow, std::string(1, DoubleVertical));
    WriteAt(c, 7, 2, Colour::Yellow, '\xc9' + std::string(76, '\xcd') + '\xbb');
    BoxRule(c, 9, '\xcc', '\xcb', '\xb9');
    for (int row = 10; row <= 14; ++row)
        for (int col : {2, 39, 79}) WriteAt(c, row, col, Colour::Yellow, std::string(1, DoubleVertical));

    for (int k = 1; k <= ShortCutKeyCount; ++k) keyLine(k);

    BoxRule(c, 15, '\xc8', '\xca', '\xbc');
}

void DrawShortCutPanel(Program& program) {
    Console& c = program.console;
    DrawShortCutBox(c, [&](int k) {
        // Key 1 goes to column 5 and its description, after two blanks, to column 8.
        WriteAt(c, ShortCutRow(k), ShortCutColumn(k) + 1, Colour::Yellow,
                std::string(1, KeyCharacter(program.Settings, k)));
        c.SetColours(Colour::White);
        c.WriteText("  " + KeyDescription(program.Settings, k));
    });
}

} // namespace talvinor
