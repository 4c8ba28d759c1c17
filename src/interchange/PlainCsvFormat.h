#pragma once
// Plain CSV for spreadsheets: a header Frequency,Description, frequencies in MHz as written
// out by the number rule, UTF-8, CR LF line ends.

#include "interchange/ExportRows.h"
#include "interchange/ListRows.h"

#include <string_view>

namespace talvinor {

ListRows ReadPlainCsv(std::string_view text);
std::string WritePlainCsv(const std::vector<ExportRow>& rows);

// Whether the first field of the first line names the Frequency column.
bool LooksLikePlainCsv(std::string_view text);

} // namespace talvinor
