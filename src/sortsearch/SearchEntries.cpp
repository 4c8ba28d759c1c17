#include "sortsearch/SearchEntries.h"

#include "console/Prompts.h"
#include "core/ListWindow.h"
#include "entries/FrequencyRule.h"
#include "numbers/FrequencyText.h"
#include "numbers/NumberForms.h"

#include <string>
#include <string_view>

namespace talvinor {

namespace {

// After a search that found nothing: true when the user wants the menu again.
bool SearchAgain(Console& c) {
    if (YesNoQuestion(c, " Not found. Search again? (") == 'N') return false;
    BlankRow(c, 5);
    return true;
}

// The frequency is matched as text, against the shortest text of each stored single: ".5"
// finds 0.53, "146.520" finds nothing.
bool SearchByFrequency(Program& program) {
    Console& c = program.console;
    BlankRow(c, 5);
    std::string typed;
    for (;;) {
        typed = TypedLine(c, 5, 31, "Frequency: ");
        if (IsValidFrequency(NumberValue(typed))) break;
        InvalidEntryNotice(c, 5, 42, "           Invalid Entry");
    }
    const float value = ToSingle(NumberValue(typed));

    for (int i = 1; i <= program.EntryCount(); ++i) {
        if (FrequencyShortText(program.EntryTable[i - 1].Frequency).View().starts_with(typed)) {
            program.CurrentEntry = i;
            return false;
        }
    }
    BlankRow(c, 5);
    c.SetCursor(5, 21);
    c.SetColours(Colour::White);
    c.WriteText(FrequencyFormat(value));
    return SearchAgain(c);
}

// Where the not-found line starts so that it stands near the middle of the row.
int NotFoundColumn(size_t typedLength) { return HalfToEven(49 - static_cast<int>(typedLength)); }

bool SearchByDescription(Program& program) {
    Console& c = program.console;
    BlankRow(c, 5);
    std::string typed;
    for (;;) {
        typed = TypedLine(c, 5, 21, "Description: ");
        if (typed.size() <= static_cast<size_t>(DescriptionLength)) break;
        Sound(c, Tones::Refused);
        c.SetColours(Colour::BlinkingYellow);
        BlankRow(c, 5);
        c.SetCursor(4, 33);
        c.WriteText("Invalid Entry", true);
        c.SetColours(Colour::White);
    }

    for (int i = 1; i <= program.EntryCount(); ++i) {
        if (DescriptionBegins(program.EntryTable[i - 1], typed)) {
            program.CurrentEntry = i;
            return false;
        }
    }
    BlankRow(c, 4);
    BlankRow(c, 5);
    c.SetColours(Colour::White);
    c.SetCursor(5, NotFoundColumn(typed.size()));
    c.WriteText(typed);
    return SearchAgain(c);
}

} // namespace

// Makes the first entry, counting from entry 1, whose frequency text or description begins
// with what the user types the current one. Nothing else changes.
void SearchEntries(Program& program) {
    if (program.EntryCount() <= ListWindowRows) return; // the whole list is in sight
    Console& c = program.console;
    for (int row = 2; row <= 5; ++row) BlankRow(c, row);
    WriteAt(c, 3, 37, Colour::White, "Search", true);

    for (bool again = true; again;) {
        InitialMenuRun(c, 5, 25, {{"F", "requency  "}, {"D", "escription  "}, {"C", "ancel"}});
        const char choice = ChoiceKey(c, "FDC", true);
        if (choice == 'F')
            again = SearchByFrequency(program);
        else if (choice == 'D')
            again = SearchByDescription(program);
        else
            again = false;
    }
    BlankRow(c, 3);
    BlankRow(c, 5);
}

} // namespace talvinor
