#include "core/FileErrorNotice.h"

#include "console/Prompts.h"

#include <string>

namespace talvinor {

namespace {

// One row of the notice, the text centred on 80 columns (cut when the file's name is long).
void NoticeRow(Console& c, int row, int fg, std::string_view text) {
    c.SetColours(fg, Colour::Red, 0);
    c.SetCursor(row, 1);
    c.WriteText(Centred(text, 80));
}

} // namespace

void ReportFileError(Program& program, const FileError& error) {
    Console& c = program.console;
    const int fg = c.screen.Foreground(), bg = c.screen.Background(), border = c.screen.Border();
    const int row = c.screen.CursorRow(), col = c.screen.CursorCol();

    // Rows 2 to 5 are the ones every caller's screen gives back to the main screen's repaint.
    Sound(c, Tones::SaveFailed);
    NoticeRow(c, 2, Colour::White, "");
    NoticeRow(c, 3, Colour::Yellow, "Cannot save " + error.file + ": " + error.reason);
    NoticeRow(c, 4, Colour::White, "Nothing is lost: it all stays in memory, and the old file is whole.");
    NoticeRow(c, 5, Colour::White, "Fix the cause, and Esc on the main screen saves again. Press any key...");
    AnyKeyWait(c);

    // The main screen's count line covers only part of row 5: the rest goes back to the
    // caller's background, and the caller's colours and cursor are put back.
    c.SetColours(fg, bg, border);
    BlankRow(c, 5);
    c.SetCursor(row, col);
}

} // namespace talvinor
