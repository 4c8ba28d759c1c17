/*
 * Changes the frequency or the description of the current entry in place. EditEntry draws the
 * frame once, then loops: it rewrites the entry line on row 17, reads one key and runs the chosen
 * change, which asks on row 19 and puts its notices on row 21. Both changes write straight into
 * the table, so the next pass shows the result.
 */
#include "entries/EditEntry.h"

#include "console/Prompts.h"
#include "entries/EntryScreen.h"
#include "entries/FrequencyRule.h"
#include "entries/ShortCuts.h"
#include "numbers/NumberForms.h"

#include <string>

namespace talvinor {

namespace {

void WriteEntryLine(Program& program) {
    Console& c = program.console;
    const FrequencyEntry& entry = program.Current();
    WriteAt(c, 17, 2, Colour::Yellow, "\x11 ");
    c.SetColours(Colour::White);
    c.WriteText("Entry#" + PlainNumber(program.CurrentEntry) + "of" + PlainNumber(program.EntryCount()));
    c.SetColours(Colour::Yellow);
    c.WriteText("\x10 ");
    c.SetColours(Colour::White);
    c.WriteText(FrequencyFormat(entry.Frequency) + "  " + DescriptionText(entry));
}

// The duplicate question is centred under the typed line; a line too long for the centring
// starts it at column 1.
char AskEnterAnother(Console& c, const std::string& typed) {
    // Counted with the answer hint, so that text and question are centred as one line: for 145.5
    // that is 5 + 37 = 42 characters.
    constexpr int QuestionLength = 37; // " Already exists. Enter another? (y/n)"
    WriteAt(c, 21, CentredColumn(static_cast<int>(typed.size()) + QuestionLength), Colour::White, typed);
    return YesNoQuestion(c, " Already exists. Enter another? (");
}

// The question on row 19, which is blanked again whatever the answer.
bool WantsToEdit(Console& c, int col, std::string_view question) {
    c.SetCursor(19, col);
    const char answer = YesNoQuestion(c, question);
    BlankRow(c, 19);
    return answer == 'Y';
}

// Asks until a valid, unused frequency is stored or the user answers N to the duplicate question.
// The entry's own frequency counts as a duplicate too, since the whole table is searched.
void ChangeFrequency(Program& program) {
    Console& c = program.console;
    if (!WantsToEdit(c, 29, "Edit Frequency? (")) return;
    for (;;) {
        c.SetColours(Colour::White);
        const std::string line = TypedLine(c, 19, 30, "New Frequency: ");
        // Takes away the notice an earlier refused value may have left.
        BlankRow(c, 21);
        const double value = NumberValue(line);
        if (!IsValidFrequency(value)) {
            InvalidEntryNotice(c, 21, 30);
            // The prompt takes 15 columns from column 30, so the typed text starts at 45; only
            // that text is wiped, up to column 79, before the prompt is asked again.
            WriteAt(c, 19, 45, Colour::White, std::string(35, ' '));
            continue;
        }
        // FindFrequency compares the bits of stored singles, so the typed value has to be made
        // single before the search.
        const float frequency = ToSingle(value);
        if (FindFrequency(program, frequency) != 0) {
            Sound(c, Tones::Duplicate);
            const char again = AskEnterAnother(c, line);
            BlankRow(c, 19);
            BlankRow(c, 21);
            if (again == 'N') return;
            continue;
        }
        program.Current().Frequency = frequency;
        BlankRow(c, 19);
        return;
    }
}

void ChangeDescription(Program& program) {
    Console& c = program.console;
    if (!WantsToEdit(c, 28, "Edit Description? (")) return;
    c.SetColours(Colour::White);
    const std::string typed = TypedLine(c, 19, 3, "New Description: ");
    // Nothing typed here counts as a cancel: after the Y, whatever the line holds goes to the
    // entry, expanded first if it is a short-cut key.
    SetDescription(program.Current(), ExpandShortCut(program.Settings, typed));
    BlankRow(c, 19);
}

} // namespace

// Changes stay in the table; the file catches up at its next whole rewrite.
void EditEntry(Program& program) {
    // Current() indexes the table with CurrentEntry - 1, so an empty list must leave before the
    // entry line is written.
    if (program.EntryCount() < 1) return;
    Console& c = program.console;
    DrawEntryScreenFrame(program, "EDIT ENTRY");
    DrawShortCutPanel(program);
    InitialMenuSpread(c, 5, {{"F", "requency", 20}, {"D", "escription", 35}, {"Q", "uit edting", 52}});
    for (;;) {
        WriteEntryLine(program);
        switch (ChoiceKey(c, "FDQ", true)) {
        case 'F':
            ChangeFrequency(program);
            break;
        case 'D':
            ChangeDescription(program);
            break;
        default:
            ClearToBar(program);
            return;
        }
    }
}

} // namespace talvinor
