/*
 * Reads and writes a two-column table of frequency and description on top of the general CSV code.
 * The header decides where the columns are, so they may stand in any order among others, and only
 * the frequency column is required. Text that cannot be split, or has no usable header, refuses
 * the whole file; a bad record refuses only its own row.
 */
#include "interchange/PlainCsvFormat.h"

#include "interchange/CsvText.h"

#include <cctype>

namespace talvinor {

namespace {

// Compares without regard to case. Only `a` is trimmed, so `b` must come without blanks around it.
// The casts matter because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    a = Trimmed(a);
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// The first match wins when a name occurs twice; -1 means the column is missing.
int ColumnOf(const std::vector<std::string>& header, std::string_view name) {
    for (size_t k = 0; k < header.size(); ++k)
        if (SameName(header[k], name)) return static_cast<int>(k);
    return -1;
}

} // namespace

bool LooksLikePlainCsv(std::string_view text) {
    // Only the first cell is looked at, with one pair of enclosing quotes taken off. A text that
    // starts with a line break gives an empty cell and does not match.
    size_t end = text.find_first_of(",\r\n");
    std::string_view first = text.substr(0, end);
    if (first.size() >= 2 && first.front() == '"' && first.back() == '"') first = first.substr(1, first.size() - 2);
    return SameName(first, "frequency");
}

ListRows ReadPlainCsv(std::string_view text) {
    CsvTable table = ReadCsv(text);
    if (table.error) return RefusedFile("line " + std::to_string(table.errorLine) + ": " + *table.error);
    if (table.records.empty()) return RefusedFile("no header line (Frequency,Description)");
    const std::vector<std::string>& header = table.records.front().fields;
    const int frequency = ColumnOf(header, "frequency");
    const int description = ColumnOf(header, "description");
    if (frequency < 0) return RefusedFile("the header has no Frequency column");

    ListRows list;
    // Record 0 is the header.
    for (size_t r = 1; r < table.records.size(); ++r) {
        const CsvRecord& record = table.records[r];
        ListRow row;
        row.line = record.line;
        // A stray quote may have shifted the cells, so none is read, but the row is kept for the
        // report.
        if (record.fault) {
            row.refusal = *record.fault;
            list.rows.push_back(std::move(row));
            continue;
        }
        // A missing column or a record that is too short gives an empty text, so a file without
        // descriptions still imports.
        auto cell = [&](int column) {
            return column >= 0 && static_cast<size_t>(column) < record.fields.size()
                       ? record.fields[static_cast<size_t>(column)]
                       : std::string();
        };
        row.frequencyField = cell(frequency);
        row.description = cell(description);
        // A spreadsheet writes small and large numbers with an exponent.
        auto mhz = ParseDecimal(Trimmed(row.frequencyField), true);
        // Tested before the parse result, so an empty cell is reported as missing and not as a bad
        // number.
        if (Trimmed(row.frequencyField).empty())
            row.refusal = "no frequency";
        else if (!mhz)
            row.refusal = "not a number";
        else
            row.mhz = *mhz;
        list.rows.push_back(std::move(row));
    }
    return list;
}

std::string WritePlainCsv(const std::vector<ExportRow>& rows) {
    // The byte order mark tells a spreadsheet the text is UTF-8.
    std::string out = "\xEF\xBB\xBF" "Frequency,Description\r\n";
    out.reserve(64 * (rows.size() + 1));
    for (const ExportRow& row : rows) {
        // Plain decimals hold no comma or quote, so this field goes out unquoted.
        out += PlainText(row.mhz);
        out += ',';
        // Names that start with a blank are quoted too, so " Tower" keeps its indent in a
        // spreadsheet.
        AppendCsvField(out, row.name, true);
        out += "\r\n";
    }
    return out;
}

} // namespace talvinor
