#pragma once
// The printer port on the system's default print queue: one print-out is one job of plain
// text, streamed line by line.

#include "console/Printer.h"

#include <memory>
#include <optional>
#include <string_view>

namespace talvinor {

class CupsPrinter : public Printer {
public:
    CupsPrinter();
    ~CupsPrinter() override;
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    void Begin(std::string_view title) override;
    std::optional<ErrorKind> Send(std::string_view text, bool lineEnd) override; // code page 437 text
    void End() override;

private:
    struct Job;
    std::unique_ptr<Job> job_;
};

// What a queue's state says about printing on it now: nothing when it takes the next line,
// out of paper when it reports that its media is gone, and a device fault when it is stopped
// or refuses jobs. `reasons` is printer-state-reasons as the scheduler lists it.
std::optional<ErrorKind> QueueReadiness(int printerState, bool acceptingJobs, std::string_view reasons);

} // namespace talvinor
