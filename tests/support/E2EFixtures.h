#pragma once
// What the end-to-end tests share: data files to start from, the built program started in a
// folder of its own, and the ways past its opening screen and out through its exit sequence.

#include "console/EgaColour.h"
#include "support/PtySession.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvinor::test {

using Env = std::vector<std::pair<std::string, std::string>>;

// The default palette's colours of the attributes the screens are drawn in.
constexpr Rgb White = EgaRgb(63), Yellow = EgaRgb(62), Blue = EgaRgb(1), Red = EgaRgb(4), Brown = EgaRgb(20),
              Magenta = EgaRgb(5), Cyan = EgaRgb(3);

// One record of TALVI.DAT, the description cut or blank-filled to 42 characters.
std::string Record(float frequency, std::string_view description);
// A list of `count` records: entry i is "Station i" at 100 + i.
std::string Stations(int count);

// The program run in `folder`, with `env` on top of the session's own environment.
PtyOptions In(const std::filesystem::path& folder, Env env = {});
std::unique_ptr<PtySession> Start(const std::filesystem::path& folder, Env env = {},
                                  std::string program = TALVINOR_BINARY);

// A failed check, with the screen as it stood.
::testing::AssertionResult ScreenFailure(const PtySession& s, std::string_view what);

// From the start of the program past its opening screen with Space, until the main screen
// stands whole.
::testing::AssertionResult ReachMainScreen(PtySession& s);

// Esc on the main screen and `answer` to the back-up question: the program must end with
// status 0 on its closing notice.
::testing::AssertionResult LeaveWithoutBackUp(PtySession& s, std::string_view answer = "n");

} // namespace talvinor::test
