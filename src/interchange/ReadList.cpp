/*
 * A file's text passes a row of gates before a parser sees it: not empty, no NUL and valid UTF-8,
 * a known format, then the byte order mark taken off. ReadList runs them in that order, and a gate
 * that fails becomes a refused list, so the caller gets the same result type either way. Detection
 * looks at the content alone, and the first format whose test accepts the text wins.
 */
#include "interchange/ReadList.h"

#include "console/Cp437.h"
#include "interchange/ChirpFormat.h"
#include "interchange/GqrxFormat.h"
#include "interchange/PlainCsvFormat.h"
#include "interchange/SdrppFormat.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace talvinor {

namespace {

// A name's position is its ListFormat value: FormatNamed and FormatName cast between the two, so
// the order here must follow the enumerators.
constexpr std::array<const char*, 4> Names = {"gqrx", "chirp", "sdrpp", "csv"};
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Every format is UTF-8 text: a NUL byte or a byte that makes no character means the file
// is something else, and reading on would bend its names.
std::optional<std::string> WhyNotText(std::string_view text) {
    int line = 1;
    size_t i = 0;
    while (i < text.size()) {
        // Eight bytes at a time while they are plain ASCII with no NUL and no line end.
        while (i + 8 <= text.size()) {
            uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            const uint64_t high = word & 0x8080808080808080ull;
            // Marks a zero byte: taking 1 from 0x00 gives 0xFF, whose top bit survives the mask,
            // while 0x41 gives 0x40 and drops out. A borrow can also mark a byte above a real
            // zero, which does no harm, since what counts is whether the result is nonzero.
            const uint64_t zero = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
            // XOR turns a line feed into a zero byte, so the same test finds it.
            const uint64_t lf = word ^ 0x0a0a0a0a0a0a0a0aull;
            const uint64_t newline = (lf - 0x0101010101010101ull) & ~lf & 0x8080808080808080ull;
            // Leaves i at the start of the word; the code below then takes one character and the
            // fast loop tries again.
            if (high | zero | newline) break;
            i += 8;
        }
        if (i >= text.size()) break;
        const char c = text[i];
        if (c == '\n') ++line;
        if (c == '\0') return "line " + std::to_string(line) + ": a NUL byte: not a text file";
        if (static_cast<unsigned char>(c) < 0x80) {
            ++i;
            continue;
        }
        Utf8Character ch = FirstUtf8Character(text.substr(i));
        if (!ch.codePoint) return "line " + std::to_string(line) + ": not UTF-8 text (save the file as UTF-8)";
        i += ch.length;
    }
    return std::nullopt;
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// gqrx's file: its own header comments, a tag line (name; #rrggbb), or a blank line with
// bookmarks of five fields after it.
bool LooksLikeGqrx(std::string_view text) {
    bool afterBlank = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with("# Tag name") || line.starts_with("# Frequency")) return true;
        if (IsBlankLine(line)) {
            afterBlank = true;
            continue;
        }
        if (line.starts_with('#')) continue;
        size_t semicolon = line.find(';');
        if (semicolon == std::string_view::npos) return false;
        std::string_view rest = Trimmed(line.substr(semicolon + 1));
        while (!rest.empty() && rest.back() == '\r') rest = Trimmed(rest.substr(0, rest.size() - 1));
        if (rest.size() == 7 && rest[0] == '#' && rest.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos)
            return true;
        // Fields are one more than the semicolons, so five fields have four. The first line that
        // is neither blank nor a comment decides.
        size_t fields = 1;
        for (char c : line) fields += c == ';';
        return afterBlank && fields == 5;
    }
    return false;
}

} // namespace

std::optional<ListFormat> FormatNamed(std::string_view name) {
    for (size_t k = 0; k < Names.size(); ++k)
        if (name == Names[k]) return static_cast<ListFormat>(k);
    return std::nullopt;
}

const char* FormatName(ListFormat format) { return Names[static_cast<size_t>(format)]; }

std::optional<ListFormat> DetectFormat(std::string_view text) {
    // Shortens this function's own view; ReadList still has to drop the mark from its own before
    // parsing.
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    const size_t start = text.find_first_not_of(" \t\r\n");
    // The opening brace is enough: broken JSON is then refused by the SDR++ reader, with its
    // reason, rather than as an unknown format.
    if (start != std::string_view::npos && text[start] == '{') return ListFormat::Sdrpp;
    if (LooksLikeChirp(text)) return ListFormat::Chirp;
    if (LooksLikePlainCsv(text)) return ListFormat::Csv;
    if (LooksLikeGqrx(text)) return ListFormat::Gqrx;
    return std::nullopt;
}

ReadListResult ReadList(std::string_view text, const ReadOptions& options) {
    ReadListResult result;
    if (text.empty()) {
        result.list = RefusedFile("the file is empty");
        return result;
    }
    if (auto why = WhyNotText(text)) {
        result.list = RefusedFile(*why);
        return result;
    }
    std::optional<ListFormat> format = options.format ? options.format : DetectFormat(text);
    if (!format) {
        result.list = RefusedFile("not a list of gqrx, CHIRP, SDR++ or plain CSV that can be told; name the format with --format");
        return result;
    }
    // Refusals above this leave the format at its default, Csv.
    result.format = *format;
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    if (options.listName && *format != ListFormat::Sdrpp) {
        result.list = RefusedFile("--list is for a whole SDR++ configuration");
        return result;
    }
    switch (*format) {
    case ListFormat::Gqrx:
        result.list = ReadGqrx(text);
        break;
    case ListFormat::Chirp:
        result.list = ReadChirp(text);
        break;
    case ListFormat::Sdrpp:
        result.list = ReadSdrpp(text, options.listName);
        break;
    case ListFormat::Csv:
        result.list = ReadPlainCsv(text);
        break;
    }
    return result;
}

} // namespace talvinor
