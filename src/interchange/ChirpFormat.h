#pragma once
// CHIRP's generic CSV: a header naming the columns (Location first), one radio memory a row,
// frequencies in MHz with six decimals.

#include "interchange/ExportRows.h"
#include "interchange/ListRows.h"

#include <string_view>

namespace talvinor {

ListRows ReadChirp(std::string_view text);
std::string WriteChirp(const std::vector<ExportRow>& rows, ExportNotices& notices);

// The text CHIRP's header line starts with, after any '#' lines.
bool LooksLikeChirp(std::string_view text);

} // namespace talvinor
