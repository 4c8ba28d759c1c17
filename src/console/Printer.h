#pragma once
// The printer port a console backend drives, handed to the terminal console by the program
// that starts it: one print-out is one job of code page 437 text, sent line by line.

#include "console/Console.h"

#include <optional>
#include <string_view>

namespace talvinor {

class Printer {
public:
    virtual ~Printer() = default;
    virtual void Begin(std::string_view title) = 0;
    // Nothing when the text went out, or what stopped it (the trap decides what follows).
    virtual std::optional<ErrorKind> Send(std::string_view text, bool lineEnd) = 0;
    virtual void End() = 0;
};

} // namespace talvinor
