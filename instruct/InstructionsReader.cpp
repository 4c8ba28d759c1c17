/*
 * Shows the instructions a page at a time on an 80 by 25 screen until Esc is pressed.
 * ReadInstructions keeps the page index and waits for keys; whenever the index changes,
 * DrawInstructionPage repaints the whole screen from it, so nothing drawn for one page carries
 * over to the next. The drawing goes from the bars to the frame to the text, with the colours set
 * before each part.
 */
#include "InstructionsReader.h"

#include "console/Prompts.h"

#include <string>

namespace talvinor {

namespace {

// 74 characters fit between the borders in columns 3 and 78, so a frame row is 76 wide.
constexpr int Left = 3, Right = 78, Inner = Right - Left - 1;

void FrameRow(Console& c, int row, char left, char fill, char right) {
    WriteAt(c, row, Left, left + std::string(Inner, fill) + right);
}

// The key legend in the main screen's manner: keys in yellow, what they do in white, on red.
void Legend(Console& c) {
    struct Piece {
        int fg;
        const char* text;
    };
    const Piece pieces[] = {{Colour::Yellow, " <PgDn>"},     {Colour::White, " or "},
                            {Colour::Yellow, "<SPACE BAR>"}, {Colour::White, " Next page  "},
                            {Colour::Yellow, "<PgUp>"},      {Colour::White, " Previous page  "},
                            {Colour::Yellow, "<ESC>"},       {Colour::White, " Back to TALVINOR"}};
    c.SetColours(Colour::White, Colour::Red, 0);
    c.SetCursor(2, 1);
    // The legend is 78 characters long, so the row is painted red first, or its last two columns
    // would stay blue.
    c.WriteText(std::string(80, ' '));
    c.SetCursor(2, 1);
    for (const Piece& piece : pieces) {
        c.SetColours(piece.fg);
        c.WriteText(piece.text);
    }
}

} // namespace

void DrawInstructionPage(Console& c, const std::vector<InstructionPage>& pages, size_t index) {
    const InstructionPage& page = pages[index];
    c.SetColours(Colour::White, Colour::Blue, 0);
    c.ClearScreen();

    c.SetColours(Colour::White, Colour::Brown, 0);
    WriteAt(c, 1, 1, Centred("TALVINOR  Instructions", 80));
    Legend(c);
    c.SetColours(Colour::White, Colour::Red, 0);
    WriteAt(c, 3, 1,
            Centred("Page " + std::to_string(index + 1) + " of " + std::to_string(pages.size()), 80));
    c.SetColours(Colour::Brown, Colour::Blue, 0);
    WriteAt(c, 4, 1, std::string(80, '\xDF'));

    c.SetColours(Colour::Yellow, Colour::Blue, 0);
    FrameRow(c, 5, '\xC9', '\xCD', '\xBB');
    FrameRow(c, 7, '\xCC', '\xCD', '\xB9');
    for (int row = 6; row <= 22; ++row) {
        // Row 7 already holds the dividing line, whose end pieces the plain sides would overwrite.
        if (row == 7) continue;
        WriteAt(c, row, Left, "\xBA");
        WriteAt(c, row, Right, "\xBA");
    }
    FrameRow(c, 23, '\xC8', '\xCD', '\xBC');
    WriteAt(c, 6, Left + 1, Centred(page.heading, Inner));

    c.SetColours(Colour::White, Colour::Blue, 0);
    // Surplus lines and characters are cut, so a long page cannot run over the frame.
    for (size_t i = 0; i < page.lines.size() && i < static_cast<size_t>(PageLines); ++i)
        WriteAt(c, 8 + static_cast<int>(i), 5, std::string_view(page.lines[i]).substr(0, PageWidth));

    c.SetColours(Colour::Yellow, Colour::Blue, 0);
    WriteAt(c, 25, 1, std::string(80, '\xB2'));
    c.SetColours(Colour::White, Colour::Blue, 0);
}

// `pages` must hold at least one page, as page 0 is drawn before any key is read.
void ReadInstructions(Console& c, const std::vector<InstructionPage>& pages) {
    size_t index = 0;
    DrawInstructionPage(c, pages, index);
    for (;;) {
        const KeyEvent key = c.WaitKeyEvent();
        size_t next = index;
        if (!key.extended && key.code == Key::Esc) return;
        if ((!key.extended && key.code == Key::Space) || (key.extended && key.code == Scan::PgDn)) {
            if (index + 1 < pages.size()) next = index + 1;
        } else if (key.extended && key.code == Scan::PgUp) {
            if (index > 0) next = index - 1;
        }
        // At either end, and for other keys, `next` still equals `index` and nothing is redrawn.
        if (next != index) DrawInstructionPage(c, pages, index = next);
    }
}

} // namespace talvinor
