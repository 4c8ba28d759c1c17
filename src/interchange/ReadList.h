#pragma once
// A list file's text to its entries: the format told from the content (or named), the text
// checked to be UTF-8, and the reader of that format.

#include "interchange/ListRows.h"

#include <optional>
#include <string>
#include <string_view>

namespace talvinor {

std::optional<ListFormat> FormatNamed(std::string_view name); // gqrx, chirp, sdrpp, csv
const char* FormatName(ListFormat format);

// The format of `text` by its content, or none when it cannot be told.
std::optional<ListFormat> DetectFormat(std::string_view text);

struct ReadOptions {
    std::optional<ListFormat> format;   // as named on the command line
    std::optional<std::string> listName; // a list of a whole SDR++ configuration
};
struct ReadListResult {
    ListRows list;
    ListFormat format = ListFormat::Csv;
};
ReadListResult ReadList(std::string_view text, const ReadOptions& options);

} // namespace talvinor
