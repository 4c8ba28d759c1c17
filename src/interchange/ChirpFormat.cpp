/*
 * Reads and writes a frequency list as CHIRP's CSV. ReadChirp parses the whole text, finds the
 * header behind any leading comments and turns each later record into a row; a bad record stays in
 * the list with its refusal, while a broken table or header refuses the file. WriteChirp goes the
 * other way, with fixed values for the columns the list has no data for.
 */
#include "interchange/ChirpFormat.h"

#include "interchange/CsvText.h"

#include <array>

namespace talvinor {

namespace {

// WriteChirp appends its cells in exactly this order; ReadChirp finds its columns by name instead.
constexpr std::array<const char*, 21> Header = {
    "Location", "Name",     "Frequency", "Duplex",  "Offset",   "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
    "Skip",     "Power",    "Comment",   "URCALL",  "RPT1CALL", "RPT2CALL", "DVCODE"};

// CHIRP's own reading of a frequency: MHz with at most six decimals, whole MHz without a
// point, and " MHz" or " kHz" (whole kHz) after the number.
void ReadFrequencyField(ListRow& row) {
    std::string_view text = Trimmed(row.frequencyField);
    int places = 0;
    if (text.ends_with(" MHz") || text.ends_with(" kHz")) {
        places = text.ends_with(" kHz") ? -3 : 0;
        text = text.substr(0, text.find(' '));
    }
    if (text.empty()) {
        row.refusal = "no frequency (CHIRP skips the row)";
        return;
    }
    const size_t point = text.find('.');
    if (point != std::string_view::npos && places == -3) {
        row.refusal = "not a whole number of kHz";
        return;
    }
    // Counts the characters after the point, trailing zeros included: 145.5000000 has seven and is
    // refused.
    if (point != std::string_view::npos && text.size() - point - 1 > 6) {
        row.refusal = "more than six decimals (CHIRP refuses it)";
        return;
    }
    auto value = ParseDecimal(text);
    if (!value) {
        row.refusal = "not a number";
        return;
    }
    // For "145500 kHz" the number 145500 is shifted by -3 places to 145.5 MHz.
    row.mhz = Shifted(*value, places);
}

// The name must match exactly, case included; the first match wins, and -1 means there is no such
// column.
int ColumnOf(const std::vector<std::string>& header, std::string_view name) {
    for (size_t k = 0; k < header.size(); ++k)
        if (header[k] == name) return static_cast<int>(k);
    return -1;
}

bool IsComment(const CsvRecord& record) { return !record.fields.empty() && record.fields[0].starts_with('#'); }

} // namespace

// Skips leading comment lines and tests only the start of the next one. A last comment without a
// line end uses up the text, and the answer is false.
bool LooksLikeChirp(std::string_view text) {
    while (text.starts_with('#')) {
        size_t end = text.find('\n');
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return text.starts_with("Location");
}

ListRows ReadChirp(std::string_view text) {
    CsvTable table = ReadCsv(text);
    if (table.error) return RefusedFile("line " + std::to_string(table.errorLine) + ": " + *table.error);
    // Comments are skipped only ahead of the header; after it every record becomes a row.
    size_t first = 0;
    while (first < table.records.size() && IsComment(table.records[first])) ++first;
    if (first == table.records.size()) return RefusedFile("no header line (Location,...)");
    const std::vector<std::string>& header = table.records[first].fields;
    const int frequency = ColumnOf(header, "Frequency");
    const int name = ColumnOf(header, "Name");
    const int comment = ColumnOf(header, "Comment");
    if (frequency < 0) return RefusedFile("the header has no Frequency column");

    ListRows list;
    for (size_t r = first + 1; r < table.records.size(); ++r) {
        const CsvRecord& record = table.records[r];
        ListRow row;
        row.line = record.line;
        if (record.fault) {
            row.refusal = *record.fault;
        } else if (record.fields.size() < header.size()) {
            row.refusal = "fewer cells than the header (CHIRP refuses the row)";
        } else {
            // The column numbers come from the header and this record has at least as many cells,
            // so the indexes are in range. Surplus cells are ignored.
            row.frequencyField = record.fields[static_cast<size_t>(frequency)];
            ReadFrequencyField(row);
            // A radio's names are short; the whole text, when there is one, is in the comment.
            std::string_view shortName = name >= 0 ? std::string_view(record.fields[static_cast<size_t>(name)]) : "";
            std::string_view longText =
                comment >= 0 ? std::string_view(record.fields[static_cast<size_t>(comment)]) : "";
            // The comment is taken only when it continues the name: Tower with "Tower west" gives
            // "Tower west", but with "Local" it stays Tower. An empty or absent name lets any
            // comment through.
            row.description = longText.size() > shortName.size() && longText.starts_with(shortName)
                                  ? std::string(longText)
                                  : std::string(shortName);
        }
        list.rows.push_back(std::move(row));
    }
    return list;
}

std::string WriteChirp(const std::vector<ExportRow>& rows, ExportNotices& notices) {
    std::string out;
    out.reserve(140 * (rows.size() + 1));
    for (size_t k = 0; k < Header.size(); ++k) {
        if (k > 0) out += ',';
        out += Header[k];
    }
    out += "\r\n";
    int location = 0;
    for (const ExportRow& row : rows) {
        out += std::to_string(location++);
        out += ',';
        AppendCsvField(out, row.name);
        out += ',';
        // Six decimals of MHz are whole Hz, and the most ReadFrequencyField accepts.
        out += FixedText(RoundedFrequency(row, 6, notices), 6);
        // Receive only: a listening list has nothing to transmit.
        out += ",off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,";
        out += ChirpMode(row.mode.mode);
        out += ",5.00,,50W,";
        // The name fills the Comment cell as well; ReadChirp then finds the comment no longer than
        // the name and takes the name.
        AppendCsvField(out, row.name);
        // Four commas leave the last four columns empty and bring the row to the header's 21
        // cells; with fewer, ReadChirp would refuse it.
        out += ",,,,\r\n";
    }
    return out;
}

} // namespace talvinor
