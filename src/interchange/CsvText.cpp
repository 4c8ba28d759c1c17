/*
 * Splits comma-separated text into records in one forward pass, and quotes single fields on the
 * way out. The read position and the line count move together, also inside quoted fields, so a
 * record keeps the line it starts on. A misplaced quote only marks its own record with a fault and
 * reading goes on. A quote left open ends the read: the caller gets the error and the records
 * finished before it.
 */
#include "interchange/CsvText.h"

namespace talvinor {

CsvTable ReadCsv(std::string_view text) {
    CsvTable table;
    size_t i = 0;
    int line = 1;
    // A line break at i: CR LF, LF or CR. Returns its length, 0 when there is none.
    auto breakAt = [&](size_t at) -> size_t {
        if (at >= text.size()) return 0;
        if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
        return text[at] == '\n' ? 1 : 0;
    };
    while (i < text.size()) {
        // CR LF is consumed as two characters but counts as one line.
        if (size_t n = breakAt(i)) { // a blank line
            i += n;
            ++line;
            continue;
        }
        CsvRecord record;
        record.line = line;
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                // Kept apart because `line` moves on with each break inside the quotes, and the
                // error must name where the quote opened.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        table.error = "a quote opened on line " + std::to_string(opened) + " is never closed";
                        table.errorLine = opened;
                        return table;
                    }
                    if (text[i] == '"') {
                        // A doubled quote stands for one: "a""b" in quotes reads as a"b.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (size_t n = breakAt(i)) {
                        field.append(text.substr(i, n));
                        i += n;
                        ++line;
                        continue;
                    }
                    field.push_back(text[i++]);
                }
                // After the closing quote only a comma or the end of the record may follow.
                if (i < text.size() && text[i] != ',' && !breakAt(i)) {
                    // The first fault in a record is the one reported. The stray text is still
                    // consumed up to the comma, so later fields keep their columns.
                    if (!record.fault) record.fault = "text after a closing quote";
                    while (i < text.size() && text[i] != ',' && !breakAt(i)) field.push_back(text[i++]);
                }
            } else {
                while (i < text.size() && text[i] != ',' && !breakAt(i)) {
                    if (text[i] == '"' && !record.fault) record.fault = "a quote inside a field that is not quoted";
                    field.push_back(text[i++]);
                }
            }
            record.fields.push_back(std::move(field));
            // A comma promises another field, even at the end of the text: "a," gives "a" and an
            // empty field.
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        if (size_t n = breakAt(i)) {
            i += n;
            ++line;
        }
        table.records.push_back(std::move(record));
    }
    return table;
}

void AppendCsvField(std::string& out, std::string_view field, bool blanks) {
    bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos;
    // The empty test comes first, since front() and back() need at least one character.
    if (blanks && !field.empty() && (field.front() == ' ' || field.back() == ' ')) quote = true;
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

} // namespace talvinor
