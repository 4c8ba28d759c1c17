#include "console/SequenceKeys.h"

namespace talvinor {

namespace {

KeyEvent Extended(uint8_t scan) { return KeyEvent{true, scan}; }
KeyEvent Ordinary(uint8_t code) { return KeyEvent{false, code}; }

// The final letter of CSI A-D, H, F and P-S, and of the same keys in SS3 form.
std::optional<KeyEvent> LetterKey(char final) {
    switch (final) {
    case 'A':
        return Extended(Scan::Up);
    case 'B':
        return Extended(Scan::Down);
    case 'C':
        return Extended(Scan::Right);
    case 'D':
        return Extended(Scan::Left);
    case 'H':
        return Extended(Scan::Home);
    case 'F':
        return Extended(Scan::End);
    case 'P':
        return Extended(Scan::F1);
    case 'Q':
        return Extended(Scan::F2);
    case 'R':
        return Extended(Scan::F3);
    case 'S':
        return Extended(Scan::F4);
    default:
        return std::nullopt;
    }
}

// ESC [ n ~, with the numbers of the VT220, rxvt, PuTTY and the Linux console.
std::optional<KeyEvent> TildeKey(int n) {
    switch (n) {
    case 1:
    case 7:
        return Extended(Scan::Home);
    case 2:
        return Extended(Scan::Ins);
    case 3:
        return Extended(Scan::Del);
    case 4:
    case 8:
        return Extended(Scan::End);
    case 5:
        return Extended(Scan::PgUp);
    case 6:
        return Extended(Scan::PgDn);
    case 11:
        return Extended(Scan::F1);
    case 12:
        return Extended(Scan::F2);
    case 13:
        return Extended(Scan::F3);
    case 14:
        return Extended(Scan::F4);
    case 15:
        return Extended(Scan::F5);
    case 17:
        return Extended(Scan::F6);
    case 18:
        return Extended(Scan::F7);
    case 19:
        return Extended(Scan::F8);
    case 20:
        return Extended(Scan::F9);
    case 21:
        return Extended(Scan::F10);
    case 23:
        return Extended(Scan::F11);
    case 24:
        return Extended(Scan::F12);
    default:
        return std::nullopt;
    }
}

// The keypad in application mode sends SS3 and a letter for what its keys are labelled.
std::optional<KeyEvent> KeypadKey(char final) {
    if (final == 'M') return Ordinary(Key::Enter);
    if (final >= 'p' && final <= 'y') return Ordinary(static_cast<uint8_t>('0' + (final - 'p')));
    switch (final) {
    case 'j':
        return Ordinary('*');
    case 'k':
        return Ordinary('+');
    case 'l':
        return Ordinary(',');
    case 'm':
        return Ordinary('-');
    case 'n':
        return Ordinary('.');
    case 'o':
        return Ordinary('/');
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<KeyEvent> KeyOfSequence(const EscapeSequence& s) {
    switch (s.form) {
    case EscapeSequence::Form::Ss3: {
        auto k = LetterKey(s.final);
        return k ? k : KeypadKey(s.final);
    }
    case EscapeSequence::Form::LinuxFunction:
        if (s.final >= 'A' && s.final <= 'E') return Extended(static_cast<uint8_t>(Scan::F1 + (s.final - 'A')));
        return std::nullopt;
    case EscapeSequence::Form::Csi:
        if (s.intermediates || s.privateParameters) return std::nullopt; // no key of ours
        if (s.final == '~') return s.hasNumber ? TildeKey(s.number) : std::nullopt;
        if (s.hasNumber && s.number != 1) return std::nullopt; // ESC [2A and the like: no key
        return LetterKey(s.final);
    }
    return std::nullopt;
}

} // namespace talvinor
