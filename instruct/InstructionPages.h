#pragma once
// The text of the instructions, one page a screen.

#include <string>
#include <vector>

namespace talvinor {

constexpr int PageWidth = 72; // columns 5 to 76, inside the frame
constexpr int PageLines = 15; // rows 8 to 22

struct InstructionPage {
    std::string heading;
    std::vector<std::string> lines;
};

const std::vector<InstructionPage>& InstructionPages();

} // namespace talvinor
