#pragma once
// Chaining, as the opening screen's instructions and INSTRUCT.EXE's hand-back use it: another
// program started in this process's place.

#include <functional>
#include <string_view>

namespace talvinor {

// Starts `programName` from the first of its places (ChainPlaces.h) that holds it.
// `handOver` runs just before a program is started, `takeBack` when it would not start after
// all. Returns only when nothing was started: false.
bool ChainTo(std::string_view programName, const std::function<void()>& handOver,
             const std::function<void()>& takeBack);

} // namespace talvinor
