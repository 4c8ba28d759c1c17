#pragma once
// The main screen's list box, as the commands that scroll or clear it see it.

namespace talvinor {

// The entries the list box shows at once; a longer list scrolls under a fixed highlight.
constexpr int ListWindowRows = 14;

} // namespace talvinor
