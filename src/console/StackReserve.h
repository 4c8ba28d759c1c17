#pragma once
// The working reserve the command loop checks before each redraw of the list (the exit
// sequence runs when it is low): what is left of the main thread's stack below the point
// where the terminal console was made.

#include <cstddef>

namespace talvinor {

class StackReserve {
public:
    // `top` is the frame the reserve is measured from; the limit is the process's stack limit.
    explicit StackReserve(const void* top);
    // Measured at the caller's frame.
    size_t Free(const void* here) const;

private:
    const char* top_;
    size_t size_ = 8u << 20; // what Linux gives the main thread when no limit is set
};

} // namespace talvinor
