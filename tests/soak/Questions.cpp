#include "Questions.h"

namespace talvinor::soak {

namespace {

std::string Bytes(const test::PtySession& s, int row, int col, int length) {
    std::string bytes;
    for (int c = col; c < col + length; ++c) bytes.push_back(static_cast<char>(s.Cp437At(row, c)));
    return bytes;
}

ShownEntry EntryAt(const test::PtySession& s, int row, int frequencyCol, int descriptionCol) {
    return {Bytes(s, row, frequencyCol, 9), Bytes(s, row, descriptionCol, 42)};
}

// The highlighted row of the main list: a short list marks it with 17 ... 16, a long one
// with 16 ... 17.
std::optional<ShownEntry> Highlighted(const test::PtySession& s) {
    for (int row = 9; row <= 22; ++row) {
        const uint8_t left = s.Cp437At(row, 12), right = s.Cp437At(row, 67);
        if ((left == 17 && right == 16) || (left == 16 && right == 17)) return EntryAt(s, row, 13, 25);
    }
    return std::nullopt;
}

// Row 17 of the edit screen: 17, "Entry# 5 of 12 ", 16, a blank, the frequency, two blanks,
// the description.
std::optional<ShownEntry> EditedEntry(const test::PtySession& s) {
    for (int col = 4; col <= 27; ++col)
        if (s.Cp437At(17, col) == 16) return EntryAt(s, 17, col + 2, col + 13);
    return std::nullopt;
}

} // namespace

std::optional<ShownEntry> EntryAYesWouldChange(const test::PtySession& s) {
    // When the entry cannot be read off the screen, the answer may account for any one entry.
    if (s.Text(3, 37, 6) == "DELETE" && s.Text(5, 30, 19) == "Are you sure? (y/n)")
        return Highlighted(s).value_or(ShownEntry{});
    if (s.Text(19, 29, 21) == "Edit Frequency? (y/n)" || s.Text(19, 28, 23) == "Edit Description? (y/n)")
        return EditedEntry(s).value_or(ShownEntry{});
    if (s.Text(22, 3, 33) == " Already exists. Overwrite? (y/n)") return EntryAt(s, 23, 13, 38);
    return std::nullopt;
}

} // namespace talvinor::soak
