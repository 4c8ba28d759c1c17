#pragma once
// The key decoder's first step: the bytes after an Esc parsed into one escape sequence
// (SS3, CSI, or the Linux console's ESC [ [), not yet read as a key (SequenceKeys.h does that).

#include <cstddef>
#include <string_view>

namespace talvinor {

struct EscapeSequence {
    enum class Form { Ss3, Csi, LinuxFunction };
    Form form = Form::Csi;
    char final = 0; // the final byte; for LinuxFunction the byte after ESC [ [
    // CSI only. The first parameter as a number, when it begins with a digit; what follows a
    // ';' (a modifier) is not kept.
    bool hasNumber = false;
    int number = 0;
    bool privateParameters = false; // parameters that begin with < = > or ?
    bool intermediates = false;     // intermediate bytes before the final one
};

struct ParsedEscape {
    enum class Result {
        Sequence,    // a whole sequence of `length` bytes
        Broken,      // `length` bytes that cannot end as a sequence: dropped
        Incomplete,  // its end has not come yet
        NotSequence, // the Esc starts no sequence
    };
    Result result = Result::Incomplete;
    size_t length = 0;
    EscapeSequence sequence;
};

// A sequence longer than this is no key of any terminal: it is cut off at this many bytes
// however the reads split it, rather than waited on.
constexpr size_t LongestSequence = 32;

// `bytes` begins with Esc.
ParsedEscape ParseEscape(std::string_view bytes);

} // namespace talvinor
