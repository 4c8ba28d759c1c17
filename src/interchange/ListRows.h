#pragma once
// What a reader of a list format gives the import: the file's entries in its order, each with
// its line, its frequency as MHz decimal text and its description in UTF-8, or why the file
// itself cannot be read.

#include "numbers/DecimalText.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvinor {

enum class ListFormat { Gqrx, Chirp, Sdrpp, Csv };

struct ListRow {
    int line = 0;
    std::string frequencyField; // as the file has it, for the report
    std::optional<Decimal> mhz; // none when `refusal` says why
    std::string description;    // UTF-8
    std::optional<std::string> refusal;
};

struct ListRows {
    std::vector<ListRow> rows;
    std::optional<std::string> error; // the whole file is refused: nothing is imported
};

inline ListRows RefusedFile(std::string why) { return ListRows{{}, std::move(why)}; }

// Trims blanks and tabs at both ends.
inline std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

} // namespace talvinor
