/*
 * Free stack is the limit less the distance from the recorded top down to the given address, never
 * below zero; an unlimited or unreadable limit keeps the default size.
 */
#include "console/StackReserve.h"

#include <sys/resource.h>

namespace talvinor {

StackReserve::StackReserve(const void* top) : top_(static_cast<const char*>(top)) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        size_ = static_cast<size_t>(limit.rlim_cur);
}

size_t StackReserve::Free(const void* here) const {
    const auto* at = static_cast<const char*>(here);
    size_t used = top_ > at ? static_cast<size_t>(top_ - at) : 0;
    return used >= size_ ? 0 : size_ - used;
}

} // namespace talvinor
