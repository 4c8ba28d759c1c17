#pragma once
// What the kernel says about the program under test: whether it waits for a key with nothing
// left to read, and how many bytes it has read so far. The random-keys run sends the next key
// only then, so that what it sees on the screen is the state the key lands in, however slow
// the machine is.

#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace talvinor::soak {

// Blocked in poll without a timeout: the console waits for a key and has none pending (a
// lone Esc still being told from a sequence polls with a timeout). Also blocked in the poll
// of a notice that a key ends, such as the receiver's, which has a timeout of seconds.
bool WaitingForKey(pid_t pid);

// Bytes the process has read through read(2) and the like, from anything; nothing when it is
// gone.
std::optional<uint64_t> BytesRead(pid_t pid);

} // namespace talvinor::soak
