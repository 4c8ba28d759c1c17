#include "settings/EditShortCutKeys.h"

#include "console/Prompts.h"
#include "entries/FrequencyRule.h"

#include <algorithm>
#include <optional>

namespace talvinor {
namespace {

char UpperCased(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void WriteRun(Console& console, int fg, std::string_view text) {
    console.SetColours(fg);
    console.WriteText(text);
}

void DrawEditorScreen(Program& program) {
    Console& console = program.console;
    console.ClearScreen();
    console.SetCursor(25, 1);
    WriteRun(console, Colour::Yellow, std::string(80, '\xb2'));

    console.SetColours(Colour::Brown, Colour::Red);
    console.SetCursor(1, 1);
    console.WriteText(std::string(80, '\xdf'));
    console.SetCursor(3, 1);
    console.WriteText(std::string(80, '\xdc'));
    console.SetColours(Colour::White, Colour::Red);
    console.SetCursor(2, 1);
    console.WriteText(std::string(34, ' ') + "CHANGE  KEYS" + std::string(34, ' '));

    console.SetColours(Colour::White, Colour::Blue);
    WriteAt(console, 8, 26, Colour::White, "User Defined Short Cut Keys");

    const std::string left(36, '\xcd'), right(39, '\xcd');
    console.SetColours(Colour::Yellow, Colour::Blue);
    WriteAt(console, 8, 2, Colour::Yellow, "\xba");
    WriteAt(console, 8, 79, Colour::Yellow, "\xba");
    WriteAt(console, 7, 2, Colour::Yellow, "\xc9" + std::string(76, '\xcd') + "\xbb");
    WriteAt(console, 9, 2, Colour::Yellow, "\xcc" + left + "\xcb" + right + "\xb9");
    for (int row = 10; row <= 14; ++row)
        for (int col : {2, 39, 79}) WriteAt(console, row, col, Colour::Yellow, "\xba");

    for (int k = 1; k <= ShortCutKeyCount; ++k) WriteKeyLine(console, program.Settings, k);
    WriteAt(console, 15, 2, Colour::Yellow, "\xc8" + left + "\xca" + right + "\xbc");

    InitialMenuRun(console, 5, 26, {{"K", "ey    "}, {"D", "escription    "}, {"C", "ancel"}});
}

// The question of row 17, asked until the answer is empty or reads as a number from 1 to 10.
struct NumberAnswer {
    std::string text; // as typed
    double value;
};
std::optional<NumberAnswer> AskNumber(Console& console, int col, std::string_view question) {
    for (;;) {
        WriteAt(console, 17, col, Colour::White, question);
        WriteRun(console, Colour::Yellow, "1 2 3 4 5 6 7 8 9 ");
        WriteRun(console, Colour::White, "or ");
        WriteRun(console, Colour::Yellow, "10");
        WriteRun(console, Colour::White, ": ");
        const int answerCol = console.screen.CursorCol();
        const std::string answer = console.ReadLine("");
        if (answer.empty()) {
            BlankRow(console, 17);
            return std::nullopt;
        }
        const double value = FrequencyValue(answer);
        // Written so that a reading that is no number at all is refused too.
        if (value >= 1 && value <= 10) return NumberAnswer{answer, value};
        // Blanks over exactly the cells the echo took, wrapping as it did.
        console.SetCursor(17, answerCol);
        console.WriteText(std::string(answer.size(), ' '));
    }
}

// The key the answer names, or nothing for a number between the whole ones (2.5 names none).
std::optional<int> KeyNamed(double value) {
    for (int n = 1; n <= ShortCutKeyCount; ++n)
        if (value == n) return n;
    return std::nullopt;
}

void ChangeKey(Program& program) {
    Console& console = program.console;
    auto answer = AskNumber(console, 9, "Which key would you like to change? ");
    if (!answer) return;

    auto& keys = program.Settings.KeyCharacters;
    char newKey = 0;
    for (;;) {
        WriteAt(console, 19, 35, Colour::White, "New key #" + answer->text);
        const std::string typed = TypedLine(console, 19, 47, "");
        if (typed.size() != 1) {
            Sound(console, Tones::KeyTooLong);
            WriteAt(console, 19, 48, Colour::White, "< Must be one character    ");
            continue;
        }
        newKey = UpperCased(typed[0]);
        // The key being changed counts too: typing its own key again is refused.
        if (std::find(keys.begin(), keys.end(), newKey) != keys.end()) {
            Sound(console, Tones::KeyInUse);
            WriteAt(console, 19, 48, Colour::White, "< Duplicate entry       ");
            continue;
        }
        break;
    }
    BlankRow(console, 17);
    BlankRow(console, 19);

    if (auto n = KeyNamed(answer->value)) {
        keys[static_cast<size_t>(*n - 1)] = newKey;
        WriteKeyLine(console, program.Settings, *n);
    }
}

void ChangeDescription(Program& program) {
    Console& console = program.console;
    auto answer = AskNumber(console, 5, "Which description would you like to change? ");
    if (!answer) return;

    WriteAt(console, 19, 5, Colour::White, "New description #" + answer->text);
    const std::string typed = TypedLine(console, 19, 25, "");
    BlankRow(console, 17);
    BlankRow(console, 19);

    if (auto n = KeyNamed(answer->value)) {
        auto& description = program.Settings.KeyDescriptions[static_cast<size_t>(*n - 1)];
        description.fill(' ');
        std::copy_n(typed.begin(), std::min(typed.size(), description.size()), description.begin());
        WriteKeyLine(console, program.Settings, *n);
    }
}

} // namespace

void WriteKeyLine(Console& console, const SettingsRecord& settings, int k) {
    const int row = k <= 5 ? 9 + k : 4 + k;
    const int col = k <= 5 ? 4 : 41;
    WriteAt(console, row, col, Colour::Yellow, k < 10 ? std::to_string(k) + "   " : "10  ");
    console.SetColours(Colour::White);
    // A key never set is byte 0, drawn as a blank cell; so are the zeros of a new description.
    console.WriteText(std::string(1, KeyCharacter(settings, k)) + "  " + KeyDescription(settings, k));
}

void EditShortCutKeys(Program& program) {
    Console& console = program.console;
    DrawEditorScreen(program);
    for (;;) {
        switch (ChoiceKey(console, "KDC", true)) {
        case 'K':
            ChangeKey(program);
            break;
        case 'D':
            ChangeDescription(program);
            break;
        default: // C or Esc
            console.ClearScreen();
            console.SetCursor(25, 1);
            WriteRun(console, Colour::Yellow, std::string(80, '\xb2'));
            return;
        }
    }
}

} // namespace talvinor
