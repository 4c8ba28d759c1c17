/*
 * Runs the print-out menu on the top five rows of the screen and sends the chosen entries to the
 * printer. Each choice asks its questions first and makes a PrinterJob only after the last of
 * them, so a cancelled question leaves no job behind. The job passes its lines through the console
 * and is ended when it goes out of scope. A choice that returns false brings the menu back; true
 * leaves the menu, also when Esc cut the full list short.
 */
#include "print/PrintOut.h"

#include "console/Prompts.h"
#include "core/ErrorTrap.h"
#include "entries/FrequencyRule.h"
#include "numbers/NumberForms.h"
#include "print/PrintLines.h"

#include <string>

namespace talvinor {

namespace {

constexpr char Esc = static_cast<char>(Key::Esc);

// One print-out is one job. The job is ended on every way out, also when PrinterTrap's
// cancel unwinds through the printing loop, so that what was printed is not left hanging.
class PrinterJob {
public:
    // The trap goes in before the job begins, so that PrinterTrap is already in place for the
    // first thing sent.
    PrinterJob(Program& p, std::string_view title) : console_(p.console) {
        InstallTrap(p, TrapEntry::PrinterTrap);
        console_.PrinterBegin(title);
    }
    ~PrinterJob() { console_.PrinterEnd(); }
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;
    void Line(std::string_view text) { console_.PrinterWrite(text, true); }
    // Prints nothing; a spooling printer takes it as the moment to pass on what it holds.
    void Finish() { console_.PrinterWrite("", false); }

private:
    Console& console_;
};

void Blank(Console& c, int first, int last) {
    for (int row = first; row <= last; ++row) BlankRow(c, row);
}

void Printing(Console& c) {
    BusyNotice(c, 4, 35, "Printing...");
    c.SetColours(Colour::White);
}

// Puts the question on firstRow and the two rows after it; callers look only for Esc and take
// whatever else comes back as consent.
char ReadyQuestion(Console& c, int firstRow) {
    return ContinueOrCancel(c, {firstRow, 25}, {firstRow + 1, 25}, {firstRow + 2, 32});
}

// "Is this correct? (y/n)" on row 4 with the cancel hint under it.
char IsThisCorrect(Console& c) {
    WriteAt(c, 5, 32, Colour::White, "<ESC> to cancel", true);
    c.SetCursor(4, 29);
    return YesNoQuestion(c, "Is this correct? (", true);
}

char Menu(Program& p) {
    Console& c = p.console;
    // A print-out cancelled at a question returns without tidying up, so its rows are wiped here
    // before the menu is drawn.
    Blank(c, 2, 5);
    c.SetCursor(1, 1);
    c.SetColours(Colour::White, Colour::Brown, 0);
    // 35 + 10 + 35 characters make 80, so the coloured bar spans the row and not just the title.
    c.WriteText(std::string(35, ' ') + "PRINT  OUT" + std::string(35, ' '));
    c.SetColours(Colour::Yellow, Colour::Blue, 0);
    InitialMenuSpread(
        c, 4, {{"A", "ll", 15}, {"S", "elected list", 22}, {"P", "resent entry", 39}, {"C", "ancel", 56}});
    return ChoiceKey(c, "ASPC", true);
}

// Returns true when the print-out ran (or was stopped by Esc), false to go back to the menu.
bool PresentEntry(Program& p) {
    Console& c = p.console;
    BlankRow(c, 4);
    WriteAt(c, 2, 26, Colour::White, "Entry shown will be printed", true);
    if (ReadyQuestion(c, 3) == Esc) return false;
    PrinterJob job(p, "TALVINOR: present entry");
    job.Line(EntryLine(p.Current()));
    job.Finish();
    return true;
}

bool AllEntries(Program& p) {
    Console& c = p.console;
    BlankRow(c, 4);
    WriteAt(c, 2, 24, Colour::White, "All");
    c.SetColours(Colour::BlinkingYellow);
    c.WriteText(PlainNumber(p.EntryCount()));
    c.SetColours(Colour::White);
    c.WriteText("entries will be printed", true);
    if (ReadyQuestion(c, 3) == Esc) return false;

    std::string heading = DatedHeading(p.EntryCount(), c.TodayText());
    Blank(c, 2, 5);
    PrinterJob job(p, "TALVINOR: all entries");
    job.Line("");
    job.Line(heading);
    job.Line("");
    for (const FrequencyEntry& entry : p.EntryTable) {
        Printing(c);
        job.Line(EntryLine(entry));
        // Esc is looked for after the line has gone out, so at least one entry is printed before
        // the list can stop.
        if (c.PollKey() == std::string(1, Esc)) {
            job.Finish();
            return true; // "Printing..." stays on row 4
        }
    }
    job.Finish();
    BlankRow(c, 4);
    return true;
}

bool ByDescription(Program& p) {
    Console& c = p.console;
    std::string d;
    for (;;) {
        BlankRow(c, 3);
        BlankRow(c, 5);
        d = TypedLine(c, 4, 11, "Description: ");
        BlankRow(c, 4);
        // The echo keeps to row 3: a criterion too long for it selects nothing anyway.
        std::string echo = UpperCase(d).substr(0, 80);
        WriteAt(c, 3, CentredColumn(static_cast<int>(d.size())), Colour::White, echo, true);
        char answer = IsThisCorrect(c);
        if (answer == Esc) return false;
        Blank(c, 3, 5);
        if (answer == 'Y') break;
    }
    if (ReadyQuestion(c, 3) == Esc) return false;

    Blank(c, 2, 5);
    Printing(c);
    PrinterJob job(p, "TALVINOR: entries by description");
    job.Line(EntriesUnderLine(d));
    job.Line("");
    for (const FrequencyEntry& entry : p.EntryTable)
        if (DescriptionBegins(entry, d)) job.Line(EntryLine(entry));
    job.Finish();
    BlankRow(c, 4);
    return true;
}

bool ByFrequency(Program& p) {
    Console& c = p.console;
    BlankRow(c, 3);
    BlankRow(c, 5);
    WriteAt(c, 3, 18, Colour::White, "Enter maximum and minimum frequencies", true);
    double a = 0;
    double b = 0;
    // An answer other than Y starts over with both limits, while a refused limit is asked for
    // again on its own.
    for (;;) {
        for (;;) {
            a = NumberValue(TypedLine(c, 4, 31, "Minimum: "));
            if (IsValidFrequency(a)) break;
            InvalidEntryNotice(c, 4, 51);
            // The prompt's nine characters start at column 31, so the typed text starts at 40;
            // eleven blanks wipe columns 40 to 50 and stop short of the notice at 51.
            WriteAt(c, 4, 40, Colour::White, std::string(11, ' '));
        }
        for (;;) {
            WriteAt(c, 4, 51, Colour::White, std::string(15, ' '));
            b = NumberValue(TypedLine(c, 5, 31, "Maximum: "));
            // The minimum has passed its own check, so b >= a is all the lower bound needed; equal
            // limits are accepted and select a single frequency.
            if (b >= a && b <= 1300) break;
            InvalidEntryNotice(c, 5, 51);
            WriteAt(c, 5, 40, Colour::White, std::string(11, ' '));
        }
        Blank(c, 3, 5);
        WriteAt(c, 2, 31, Colour::White, MaximumLine(ToSingle(b)), true);
        WriteAt(c, 3, 31, Colour::White, MinimumLine(ToSingle(a)), true);
        char answer = IsThisCorrect(c);
        if (answer == Esc) return false;
        Blank(c, 2, 5);
        if (answer == 'Y') break;
    }
    if (ReadyQuestion(c, 2) == Esc) return false;

    // Entries are held as singles, so the limits are made single before comparing. 146.52 becomes
    // about 146.520004 as a single; against a maximum left as the double 146.52, an entry at
    // exactly that frequency would be dropped.
    float lo = ToSingle(a);
    float hi = ToSingle(b);
    Blank(c, 2, 5);
    Printing(c);
    PrinterJob job(p, "TALVINOR: entries by frequency");
    job.Line(MinimumLine(lo));
    job.Line(MaximumLine(hi));
    job.Line("");
    for (const FrequencyEntry& entry : p.EntryTable)
        if (entry.Frequency >= lo && entry.Frequency <= hi) job.Line(EntryLine(entry));
    job.Finish();
    BlankRow(c, 4);
    return true;
}

bool SelectedList(Program& p) {
    Console& c = p.console;
    BlankRow(c, 4);
    WriteAt(c, 3, 25, Colour::White, "Select criteria for print out", true);
    InitialMenuRun(c, 5, 25, {{"F", "requency  "}, {"D", "escription  "}, {"C", "ancel"}});
    switch (ChoiceKey(c, "FDC", true)) {
    case 'F':
        return ByFrequency(p);
    case 'D':
        return ByDescription(p);
    default:
        return false;
    }
}

} // namespace

void PrintOut(Program& program) {
    // The choices count on at least one entry, the present one included, so an empty table returns
    // before anything is drawn.
    if (program.EntryCount() < 1) return;
    for (;;) {
        switch (Menu(program)) {
        case 'P':
            if (PresentEntry(program)) return;
            break;
        case 'A':
            if (AllEntries(program)) return;
            break;
        case 'S':
            if (SelectedList(program)) return;
            break;
        default: // "C" or Esc
            return;
        }
    }
}

} // namespace talvinor
