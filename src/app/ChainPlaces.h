#pragma once
// Where one of the two programs, talvinor and INSTRUCT.EXE, looks for the other before it
// hands over: the current folder first, so that a copy put beside a user's list wins; then
// beside itself, as the build leaves them; then where the installation puts the other.

#include <filesystem>
#include <string_view>
#include <vector>

namespace talvinor {

// The places to try in order, for the program `name` started by the program at `self` (its
// own path, or empty when unknown). A name with a folder in it has no places.
std::vector<std::filesystem::path> ChainPlaces(std::string_view name, const std::filesystem::path& self);

} // namespace talvinor
