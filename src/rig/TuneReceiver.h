#pragma once
// Enter on the main screen: the receiver tuned to the highlighted entry, when one is set.

#include "core/Program.h"

#include <chrono>

namespace talvinor {

// How long the notice of a tuning stays on the count line's row when no key comes.
constexpr std::chrono::milliseconds TuneNoticeTime{2000};

// Enter on the main screen: the highlighted entry's frequency to the receiver, and on row 5 a
// notice of how it went (with the refusal tone when it did not), until a key comes or
// TuneNoticeTime is up; then row 5 is as it was and the key waits for the command loop.
// Without a receiver, or without entries, nothing at all.
void TuneReceiver(Program& program);

} // namespace talvinor
