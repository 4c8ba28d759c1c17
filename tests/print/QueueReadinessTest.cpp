/*
 * Checks the verdict QueueReadiness gives for a printer state, an accepting flag and a
 * comma-separated list of reasons, one table row for each combination. No verdict means the queue
 * can be printed to.
 */
#include "print/CupsPrinter.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>

namespace talvinor {
namespace {

TEST(QueueReadiness, PaperBeforeStoppedAndRefusing) {
    struct Case {
        int state;
        bool accepting;
        const char* reasons;
        std::optional<ErrorKind> verdict;
    };
    // A paper reason counts with or without a suffix such as -error or -report, while
    // media-emptying must not match by its prefix. Paper outranks a stop: paused,media-empty-error
    // on a stopped queue is out of paper, not a device fault.
    const Case cases[] = {
        {IPP_PSTATE_IDLE, true, "none", std::nullopt},
        {IPP_PSTATE_PROCESSING, true, "none", std::nullopt},
        {IPP_PSTATE_IDLE, true, "toner-low-warning", std::nullopt},
        {IPP_PSTATE_STOPPED, true, "paused", ErrorKind::PrinterDeviceFault},
        {IPP_PSTATE_IDLE, false, "none", ErrorKind::PrinterDeviceFault},
        {IPP_PSTATE_IDLE, true, "media-empty", ErrorKind::PrinterOutOfPaper},
        {IPP_PSTATE_STOPPED, true, "paused,media-empty-error", ErrorKind::PrinterOutOfPaper},
        {IPP_PSTATE_PROCESSING, true, "media-needed-report", ErrorKind::PrinterOutOfPaper},
        {IPP_PSTATE_IDLE, true, "media-emptying", std::nullopt},
        {IPP_PSTATE_IDLE, true, "media-low", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueueReadiness(c.state, c.accepting, c.reasons), c.verdict) << c.reasons;
}

} // namespace
} // namespace talvinor
