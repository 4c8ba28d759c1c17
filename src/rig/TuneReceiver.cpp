/*
 * Sends the current entry's frequency to the receiver and shows on one row, for a moment, how that
 * went. The request comes first and holds the program until it has an outcome, which is turned
 * into a line of text. Only then is the row copied, overwritten with the notice and, after the
 * wait, written back from the copy.
 */
#include "rig/TuneReceiver.h"

#include "console/Cp437.h"
#include "console/Prompts.h"
#include "numbers/NumberForms.h"
#include "numbers/WholeHertz.h"

#include <algorithm>
#include <array>
#include <string>

namespace talvinor {

namespace {

constexpr int NoticeRow = 5;

std::string Shown(float frequency) {
    std::string text = FrequencyFormat(frequency);
    // A text of blanks alone gives npos, which the minimum turns into the size: substr then
    // returns an empty string instead of throwing.
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string Notice(const RigAnswer& answer, const std::string& frequency, const std::string& at) {
    switch (answer.outcome) {
    case RigOutcome::Tuned:
        return "Receiver tuned to " + frequency;
    case RigOutcome::Refused:
        return "Receiver refused " + frequency + ": RPRT " + std::to_string(answer.code);
    case RigOutcome::NoReceiver:
        return "No receiver at " + at;
    case RigOutcome::NoAnswer:
        return "No answer from the receiver at " + at;
    case RigOutcome::Closed:
        return "The receiver at " + at + " closed the connection";
    case RigOutcome::Unreadable:
        return "No readable answer from the receiver at " + at;
    }
    return {};
}

// The row as it stood, cell by cell, with the cursor and the colours in force.
struct SavedRow {
    std::array<Cell, Screen::Cols> cells;
    int cursorRow, cursorCol, fg, bg, border;
};

SavedRow SaveRow(const Screen& s, int row) {
    SavedRow saved{{}, s.CursorRow(), s.CursorCol(), s.Foreground(), s.Background(), s.Border()};
    for (int col = 1; col <= Screen::Cols; ++col) saved.cells[static_cast<size_t>(col - 1)] = s.At(row, col);
    return saved;
}

void RestoreRow(Console& c, int row, const SavedRow& saved) {
    for (int col = 1; col <= Screen::Cols; ++col) {
        const Cell& cell = saved.cells[static_cast<size_t>(col - 1)];
        c.SetColours(cell.fg, cell.bg);
        c.SetCursor(row, col);
        c.WriteText(std::string(1, static_cast<char>(cell.ch)));
    }
    // Last, because writing the cells above has changed both the colours and the cursor.
    c.SetColours(saved.fg, saved.bg, saved.border);
    c.SetCursor(saved.cursorRow, saved.cursorCol);
}

} // namespace

void TuneReceiver(Program& program) {
    if (!program.Receiver || program.EntryCount() < 1) return;
    Console& c = program.console;
    const float frequency = program.Current().Frequency;
    const std::string shown = Shown(frequency);

    std::string notice;
    bool tuned = false;
    // Without a whole number of hertz nothing is sent; `tuned` stays false, so this notice too
    // comes with the refusal tone.
    if (auto hertz = WholeHertz(frequency)) {
        const RigAnswer answer = program.Receiver.SetFrequency(*hertz);
        tuned = answer.outcome == RigOutcome::Tuned;
        // Converted before the notice is cut and centred, since both count bytes and a CP437
        // character is one byte, one cell.
        notice = Notice(answer, shown, Utf8ToCp437(program.Receiver.where));
    } else {
        notice = "No frequency to tune the receiver to: " + shown;
    }

    const SavedRow saved = SaveRow(c.screen, NoticeRow);
    c.SetColours(Colour::White, Colour::Blue);
    BlankRow(c, NoticeRow);
    // A long host name could make the notice wider than the row, and only this row is saved and
    // restored.
    const std::string line = notice.substr(0, Screen::Cols);
    WriteAt(c, NoticeRow, CentredColumn(static_cast<int>(line.size())), line);
    if (!tuned) Sound(c, Tones::Refused);
    c.KeyWithin(TuneNoticeTime);
    RestoreRow(c, NoticeRow, saved);
}

} // namespace talvinor
