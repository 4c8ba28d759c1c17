/*
 * Builds the data files and sessions the end-to-end tests start from, and takes a session past its
 * opening screen and out through its exit question. Stations joins the bytes Record makes, and
 * Start runs the program with the options from In. LeaveWithoutBackUp expects the main screen that
 * ReachMainScreen leads to. Both return an assertion result that carries the screen's text when a
 * step fails.
 */
#include "support/E2EFixtures.h"

#include "store/FrequencyEntry.h"
#include "support/TestSupport.h"

namespace talvinor::test {

std::string Record(float frequency, std::string_view description) {
    return RecordBytes({MakeEntry(frequency, description)});
}

std::string Stations(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += Record(100.0f + static_cast<float>(i), "Station " + std::to_string(i));
    return bytes;
}

PtyOptions In(const std::filesystem::path& folder, Env env) {
    PtyOptions options;
    options.folder = folder;
    options.env = std::move(env);
    return options;
}

std::unique_ptr<PtySession> Start(const std::filesystem::path& folder, Env env, std::string program) {
    PtyOptions options = In(folder, std::move(env));
    options.program = std::move(program);
    return std::make_unique<PtySession>(options);
}

::testing::AssertionResult ScreenFailure(const PtySession& s, std::string_view what) {
    return ::testing::AssertionFailure() << what << ":\n" << s.ScreenText();
}

::testing::AssertionResult ReachMainScreen(PtySession& s) {
    if (!s.WaitForScreenContaining("<SPACE BAR>", 10s)) return ScreenFailure(s, "no opening screen");
    s.Key("Space");
    if (!s.WaitForScreenContaining("<F1> Add", 20s)) return ScreenFailure(s, "no main screen");
    // The legend comes first in the frame; the list under it may still be on its way.
    s.Settle(100ms);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LeaveWithoutBackUp(PtySession& s, std::string_view answer) {
    s.Key("Esc");
    if (!s.WaitForScreenContaining("make a back-up copy", 10s))
        return ScreenFailure(s, "no back-up question");
    // The question is found as soon as its text is drawn; the pause lets the rest of the frame
    // arrive before the answer goes out.
    s.Settle(50ms);
    s.Send(answer);
    const auto status = s.WaitExit(20s);
    if (!status) return ScreenFailure(s, "still running");
    if (*status != 0) return ScreenFailure(s, "exit status " + std::to_string(*status));
    // 0xC9 is the double-line top left corner in code page 437. WaitExit has played the last
    // output by now, so the screen is final.
    if (s.Cp437At(5, 5) != 0xC9) return ScreenFailure(s, "no closing notice");
    return ::testing::AssertionSuccess();
}

} // namespace talvinor::test
