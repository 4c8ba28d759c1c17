#pragma once
// Comma-separated text as RFC 4180 has it: fields quoted with '"' may hold commas, doubled
// quotes and line breaks; records end in CR LF, LF or a lone CR. Blank lines hold no record.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvinor {

struct CsvRecord {
    int line = 0; // where the record starts, from 1
    std::vector<std::string> fields;
    std::optional<std::string> fault; // a quote out of place: the fields cannot be trusted
};

struct CsvTable {
    std::vector<CsvRecord> records;
    std::optional<std::string> error; // the text cannot be read on from here
    int errorLine = 0;
};

CsvTable ReadCsv(std::string_view text);

// One field, quoted only when it must be (a comma, a quote, a line break) or when `blanks`
// and it starts or ends with a blank, which spreadsheets would otherwise trim.
void AppendCsvField(std::string& out, std::string_view field, bool blanks = false);

} // namespace talvinor
