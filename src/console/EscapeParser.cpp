/*
 * Splits the bytes from an Esc into one of three sequence forms, or reports why it cannot. The
 * second byte picks the form, with a third telling the Linux console's from CSI. Running out of
 * bytes gives Incomplete, so the caller can ask again with more, while the length limit and an
 * unfit byte give Broken.
 */
#include "console/EscapeParser.h"

#include <algorithm>

namespace talvinor {

namespace {

bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

ParsedEscape Broken(size_t length) { return {ParsedEscape::Result::Broken, length, {}}; }
ParsedEscape Incomplete() { return {ParsedEscape::Result::Incomplete, 0, {}}; }
ParsedEscape Whole(size_t length, EscapeSequence sequence) {
    return {ParsedEscape::Result::Sequence, length, sequence};
}

} // namespace

ParsedEscape ParseEscape(std::string_view s) {
    if (s.size() < 2) return Incomplete();
    if (s[1] == 'O') { // SS3: the arrows and F1-F4 in application mode, and the keypad
        size_t j = 2;
        while (j < s.size() && j < LongestSequence && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';'))
            ++j; // a modifier
        // Cut at the same byte however the sequence was split across reads.
        if (j >= LongestSequence) return Broken(j);
        if (j >= s.size()) return Incomplete();
        // The unfit byte stays outside the length, so an Esc that interrupts a sequence can begin
        // the next one.
        if (!IsFinal(static_cast<unsigned char>(s[j]))) return Broken(j);
        return Whole(j + 1, {.form = EscapeSequence::Form::Ss3, .final = s[j]});
    }
    if (s[1] != '[') return {ParsedEscape::Result::NotSequence, 0, {}};

    if (s.size() < 3) return Incomplete();
    if (s[2] == '[') { // the Linux console's F1-F5
        if (s.size() < 4) return Incomplete();
        if (!IsFinal(static_cast<unsigned char>(s[3]))) return Broken(3);
        return Whole(4, {.form = EscapeSequence::Form::LinuxFunction, .final = s[3]});
    }
    // CSI: parameter bytes, intermediate bytes, one final byte.
    size_t j = 2;
    while (j < s.size() && j < LongestSequence && s[j] >= 0x30 && s[j] <= 0x3F) ++j;
    size_t paramsEnd = j;
    while (j < s.size() && j < LongestSequence && s[j] >= 0x20 && s[j] <= 0x2F) ++j;
    if (j >= LongestSequence) return Broken(j);
    if (j >= s.size()) return Incomplete();
    if (!IsFinal(static_cast<unsigned char>(s[j]))) return Broken(j); // broken off

    EscapeSequence sequence{.form = EscapeSequence::Form::Csi, .final = s[j]};
    sequence.intermediates = paramsEnd != j;
    std::string_view params = s.substr(2, paramsEnd - 2);
    // Digits, ':' and ';' are the ordinary first bytes; the rest of the parameter range marks the
    // sequence private.
    sequence.privateParameters = !params.empty() && (params[0] < '0' || params[0] > ';');
    for (char c : params) {
        if (c < '0' || c > '9') break;
        // The cap keeps a long run of digits from overflowing the int. For ESC [ 5 ; 2 ~ the loop
        // stops at the ';' with number 5.
        sequence.number = std::min(sequence.number * 10 + (c - '0'), 10000);
        sequence.hasNumber = true;
    }
    return Whole(j + 1, sequence);
}

} // namespace talvinor
