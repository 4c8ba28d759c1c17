/*
 * Reads and writes bookmarks as lines cut at semicolons. The reader goes line by line and has one
 * piece of state, whether it is still above the first blank line; only bookmarks below that line
 * can yield a frequency. Lines it cannot use as bookmarks become rows with a refusal, so the
 * import can report them. The writer puts out a small tag section, the blank line and padded
 * columns, changing names where the format cannot hold them.
 */
#include "interchange/GqrxFormat.h"

#include <algorithm>

namespace talvinor {

namespace {

// gqrx trims every line before it looks at it, CR of a CR LF ending included.
std::string_view LineTrimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return Trimmed(line);
}

// Gives one more field than there are semicolons, empty ones included: "a;;b" gives three. There
// is at least one field even for an empty line, so fields[0] exists. The views point into `line`
// and last only as long as its text.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        size_t semicolon = line.find(';');
        fields.push_back(line.substr(0, semicolon));
        if (semicolon == std::string_view::npos) return fields;
        line.remove_prefix(semicolon + 1);
    }
}

// Needs at least two fields; both calls come after a check for five. Hertz become MHz by moving
// the decimal point, so 446006250 gives 446.00625. A refused row is left without `mhz`.
ListRow Bookmark(int line, const std::vector<std::string_view>& fields) {
    ListRow row;
    row.line = line;
    row.frequencyField = std::string(Trimmed(fields[0]));
    row.description = std::string(Trimmed(fields[1]));
    auto hz = ParseDecimal(row.frequencyField);
    if (!hz)
        row.refusal = "not a number";
    else if (row.frequencyField.find('.') != std::string::npos)
        row.refusal = "a decimal point in whole hertz (gqrx reads it as 0 Hz)";
    else
        row.mhz = Shifted(*hz, -6);
    return row;
}

// Left-aligned in `width` characters, as gqrx pads: by characters, not bytes.
void AppendPadded(std::string& out, std::string_view text, size_t width, bool right) {
    // UTF-8 continuation bytes have the top bits 10 and are not counted, so a two-byte letter
    // fills one column. Text wider than the column is written whole.
    size_t characters = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    const size_t pad = characters < width ? width - characters : 0;
    if (right) out.append(pad, ' ');
    out += text;
    if (!right) out.append(pad, ' ');
}

} // namespace

ListRows ReadGqrx(std::string_view text) {
    ListRows list;
    bool inTags = true;
    int line = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // A last line without a line feed takes all that is left, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines and comments are skipped, so rows carry the file's own line
        // numbers.
        ++line;
        std::string_view trimmed = LineTrimmed(raw);
        // Only the first blank line ends the tags; later ones fall to the skip below.
        if (inTags && trimmed.empty()) {
            inTags = false;
            continue;
        }
        if (trimmed.empty() || trimmed.front() == '#') continue;
        std::vector<std::string_view> fields = Fields(trimmed);
        if (inTags) {
            // Tags are not kept; a bookmark up here is one gqrx itself drops.
            if (fields.size() == 5) {
                // Built like a normal bookmark so the report has its frequency field; then the
                // number is taken away and the refusal replaces any earlier one.
                ListRow row = Bookmark(line, fields);
                row.mhz.reset();
                row.refusal = "a bookmark above the blank line that ends the tags (gqrx drops it)";
                list.rows.push_back(std::move(row));
            }
            continue;
        }
        if (fields.size() != 5) {
            ListRow row;
            row.line = line;
            row.frequencyField = std::string(Trimmed(fields[0]));
            row.refusal = std::to_string(fields.size()) + " fields where gqrx takes 5" +
                          (fields.size() > 5 ? " (a ';' in the name?)" : "");
            list.rows.push_back(std::move(row));
            continue;
        }
        list.rows.push_back(Bookmark(line, fields));
    }
    return list;
}

std::string WriteGqrx(const std::vector<ExportRow>& rows, ExportNotices& notices) {
    std::string out;
    out.reserve(96 * (rows.size() + 4));
    AppendPadded(out, "# Tag name", 20, false);
    out += ";  color\n";
    AppendPadded(out, "Untagged", 20, false);
    // The second line feed makes the blank line that ends the tag section. Without it ReadGqrx
    // would take the bookmarks for lines among the tags.
    out += "; #c0c0c0\n\n";
    AppendPadded(out, "# Frequency", 12, false);
    out += "; ";
    AppendPadded(out, "Name", 25, false);
    out += "; ";
    AppendPadded(out, "Modulation", 20, false);
    out += "; ";
    AppendPadded(out, "Bandwidth", 10, true);
    out += "; Tags\n";
    for (const ExportRow& row : rows) {
        std::string name = row.name;
        // A semicolon in the name would split the line into six fields, and there is no quoting to
        // prevent it.
        if (name.find(';') != std::string::npos) {
            std::replace(name.begin(), name.end(), ';', ',');
            notices.push_back({row.entry, "';' written as ',' (gqrx has no way to hold it)"});
        }
        const size_t lead = name.find_first_not_of(' ');
        // An empty name gives npos, which must not be taken for a count of leading blanks.
        if (lead != 0 && lead != std::string::npos) {
            name.erase(0, lead);
            notices.push_back({row.entry, "leading blanks dropped (gqrx trims names)"});
        }
        // Rounding to six places comes before the shift, so the result is whole hertz with no
        // decimal point: 446.00626 MHz becomes 446006260.
        AppendPadded(out, PlainText(Shifted(RoundedFrequency(row, 6, notices), 6)), 12, true);
        out += "; ";
        AppendPadded(out, name, 25, false);
        out += "; ";
        AppendPadded(out, GqrxModulation(row.mode.mode), 20, false);
        out += "; ";
        AppendPadded(out, std::to_string(row.mode.bandwidthHz), 10, true);
        out += "; Untagged\n";
    }
    return out;
}

} // namespace talvinor
