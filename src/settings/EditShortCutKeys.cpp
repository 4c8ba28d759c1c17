#include "settings/EditShortCutKeys.h"

#include "console/Cp437.h"
#include "console/Prompts.h"
#include "entries/EntryScreen.h"
#include "entries/ShortCuts.h"
#include "numbers/NumberReader.h"

#include <algorithm>
#include <optional>

namespace talvinor {
namespace {

void WriteRun(Console& console, int fg, std::string_view text) {
    console.SetColours(fg);
    console.WriteText(text);
}

void DrawEditorScreen(Program& program) {
    Console& console = program.console;
    DrawEntryScreenFrame(program, "CHANGE  KEYS");
    DrawShortCutBox(console, [&](int k) { WriteKeyLine(console, program.Settings, k); });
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
        const double value = NumberValue(answer);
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
        newKey = UpperCaseLetter(typed[0]);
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
    WriteAt(console, ShortCutRow(k), ShortCutColumn(k), Colour::Yellow,
            k < 10 ? std::to_string(k) + "   " : "10  ");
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
            ClearToBar(program);
            return;
        }
    }
}

} // namespace talvinor
