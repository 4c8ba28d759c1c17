#pragma once
// SDR++'s frequency manager: one list as its export file has it, {"bookmarks": {NAME:
// {"frequency": Hz, ...}}}, or the whole configuration, {"lists": {LIST: {"bookmarks": ...}},
// "selectedList": LIST}. A bookmark's name is its key, so names are unique in a list.

#include "interchange/ExportRows.h"
#include "interchange/ListRows.h"

#include <optional>
#include <string>
#include <string_view>

namespace talvinor {

// `listName` picks a list of a whole configuration; without it, the only list or the
// selected one.
ListRows ReadSdrpp(std::string_view text, const std::optional<std::string>& listName);
std::string WriteSdrpp(const std::vector<ExportRow>& rows, ExportNotices& notices);

} // namespace talvinor
