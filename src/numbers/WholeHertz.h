#pragma once
// A stored frequency (MHz, a single) in whole Hz, as a receiver is told it.

#include <cstdint>
#include <optional>

namespace talvinor {

// From the shortest decimal text that reads back as the same single, the point moved six
// places and the rest rounded half away from zero: 446.00625 is held as 446.006256103515625,
// whose shortest text 446.00626 gives 446006260 Hz. Nothing for a value no receiver can be
// tuned to, which only a damaged file holds: not a number, infinite, zero or below, below
// half a Hz, or more Hz than 64 bits hold.
std::optional<int64_t> WholeHertz(float megahertz);

} // namespace talvinor
