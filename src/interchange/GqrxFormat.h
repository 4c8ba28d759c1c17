#pragma once
// gqrx's bookmarks.csv: a section of tags, a blank line, then bookmarks of five ';' fields
// (frequency in whole Hz, name, modulation, bandwidth in Hz, tags). No quoting of any kind.

#include "interchange/ExportRows.h"
#include "interchange/ListRows.h"

#include <string_view>

namespace talvinor {

ListRows ReadGqrx(std::string_view text);
std::string WriteGqrx(const std::vector<ExportRow>& rows, ExportNotices& notices);

} // namespace talvinor
