/*
 * Saves the list and settings, offers a back-up and ends the program. RunExitSequence saves before
 * it asks about a copy, and a failed save is the one way back to the caller, with the palette
 * restored. Otherwise ShowClosingNotice ends the run, with a status that tells whether a requested
 * copy failed. BackUpCopy gives the console a command line to run and, when that fails, holds the
 * screen until a key.
 */
#include "app/ExitSequence.h"

#include "console/Prompts.h"
#include "core/ExitStatus.h"
#include "core/FileErrorNotice.h"
#include "store/EntryFile.h"
#include "store/SettingsFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace talvinor {

namespace {

// With a border character on either side the frame is 71 wide, columns 5 to 75.
constexpr int NoticeWidth = 69;

// Rows 6 to 15 of the closing notice.
constexpr std::array<const char*, 10> NoticeLines = {
    "  ",
    "  ",
    " with your questions and comments to:",
    "",
    "     TALVINOR, a radio frequency database",
    "     The TALVINOR project",
    "     Write through the project's issue tracker",
    "",
    " TALVINOR is free: you may copy it and pass it on to anyone, as long",
    " as you pass it on unchanged and whole, and ask nothing for it.",
};

// Checked while compiling, because the padding in ShowClosingNotice would silently cut a longer
// line to NoticeWidth.
constexpr bool NoticeLinesFit() {
    for (std::string_view line : NoticeLines)
        if (line.size() > NoticeWidth) return false;
    return true;
}
static_assert(NoticeLinesFit());

std::optional<FileError> SaveBothFiles(Program& p) {
    // An empty list is not written, so an entries file already on disk stays as it is. After a
    // failed save of the entries the settings are not tried.
    if (p.EntryCount() != 0) {
        if (auto error = SaveEntries(p.EntriesPath(), p.EntryTable)) return error;
    }
    return SaveSettings(p.SettingsPath(), p.Settings);
}

// Puts back the user's palette that leaving had reset, for the run goes on.
void RestorePalette(Console& c, const Palette& palette) {
    for (int attribute = 0; attribute < 16; ++attribute) {
        if (c.CurrentPalette()[static_cast<size_t>(attribute)] != palette[static_cast<size_t>(attribute)])
            c.SetPaletteSlot(attribute, palette[static_cast<size_t>(attribute)]);
    }
}

// False when the copy did not succeed. The copy's own messages stay on the screen then, with
// a line under them that says so, until a key: the user must not walk away believing there
// is a back-up.
bool BackUpCopy(Console& c) {
    c.WriteText("", true);
    c.WriteText("Will you be using disk drive A or B?", true);
    const char drive = ChoiceKey(c, "AB");
    c.WriteText("", true);
    c.WriteText(std::string("Put your back-up disk in drive ") + drive + ", and press any key...", true);
    AnyKeyWait(c);
    c.WriteText("", true);
    if (c.RunCommand(std::string("copy TALVI*.DAT ") + drive + ":")) return true;

    c.SetColours(Colour::LightGrey, Colour::Black, 0);
    if (c.screen.CursorCol() != 1) c.WriteText("", true); // after a message cut short of its line end
    c.WriteText(std::string("The back-up copy to drive ") + drive + " did not succeed. Press any key...", true);
    AnyKeyWait(c);
    return false;
}

} // namespace

void RunExitSequence(Program& program) {
    Console& c = program.console;
    const bool ega = IsEga(program.Settings);
    // Taken before the reset, since RestorePalette needs the user's colours if a save fails.
    const Palette palette = c.CurrentPalette();
    if (ega) c.ResetPalette();
    c.SetColours(Colour::LightGrey, Colour::Black, 0);
    c.ClearScreen();

    if (auto error = SaveBothFiles(program)) {
        ReportFileError(program, *error);
        if (ega) RestorePalette(c, palette);
        return;
    }

    c.WriteText("", true);
    c.WriteText("", true);
    c.WriteText("Would you like to make a back-up copy of TALVI.DAT and TALVINOR.DAT (y/n)?", true);
    // N also gives true, without running a copy: only a copy that was asked for and failed leads
    // to ExitBackupFailed.
    const bool copied = ChoiceKey(c, "YN") == 'N' || BackUpCopy(c);
    c.ClearScreen();
    ShowClosingNotice(program, copied ? ExitSuccess : ExitBackupFailed);
}

void ShowClosingNotice(Program& program, int status) {
    Console& c = program.console;
    c.SetColours(Colour::White, Colour::Red, 0);
    c.SetCursor(5, 5);
    c.WriteText(std::string(1, '\xC9') + std::string(NoticeWidth, '\xCD') + '\xBB');
    int row = 6;
    for (const char* line : NoticeLines) {
        std::string text(line);
        text.resize(NoticeWidth, ' ');
        c.SetCursor(row++, 5);
        c.WriteText('\xBA' + text + '\xBA');
    }
    c.SetCursor(16, 5);
    c.WriteText(std::string(1, '\xC8') + std::string(NoticeWidth, '\xCD') + '\xBC');
    c.SetColours(Colour::LightGrey, Colour::Black, 0);
    // The ten lines fill rows 6 to 15 and the border closes on row 16, so the cursor is left below
    // the frame.
    c.SetCursor(17, 1);
    c.EndProgram(status);
}

} // namespace talvinor
