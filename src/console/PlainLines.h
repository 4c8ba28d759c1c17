#pragma once
// A terminal that cannot place the cursor or has no colours is written to as a teletype:
// each row that has come to hold text is sent as a plain line of its own, and nothing else,
// so that it reads right in an editor's shell buffer or a log.

#include "console/Screen.h"

#include <array>
#include <string>

namespace talvinor {

class PlainLines {
public:
    // Appends, from the top, every row whose text changed since the last call and is not
    // blank: its glyphs up to the last one that is not a blank, then CR LF.
    void Render(Screen& screen, std::string& out);

private:
    std::array<std::string, Screen::Rows> shown_;
};

} // namespace talvinor
