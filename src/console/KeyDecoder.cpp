#include "console/KeyDecoder.h"

#include "console/Cp437.h"

#include <algorithm>

namespace talvinor {

namespace {

constexpr char Esc = '\x1b';
// A sequence longer than this is no key of any terminal: it is dropped rather than waited on.
constexpr size_t LongestSequence = 32;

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

bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

} // namespace

KeyDecoder::KeyDecoder(std::vector<KeyString> terminalKeys) {
    // Only strings that start a sequence can be told apart from typed text.
    for (auto& ks : terminalKeys)
        if (ks.bytes.size() >= 2 && ks.bytes[0] == Esc) terminalKeys_.push_back(std::move(ks));
}

void KeyDecoder::Feed(std::string_view bytes, Clock::time_point now) {
    if (bytes.empty()) return;
    pending_.append(bytes);
    last_ = now;
    Decode(false);
}

void KeyDecoder::Tick(Clock::time_point now) {
    if (!pending_.empty() && now - last_ >= EscWait) Decode(true);
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
    if (pending_.empty()) return std::nullopt;
    return last_ + EscWait;
}

std::optional<KeyEvent> KeyDecoder::Next() {
    if (keys_.empty()) return std::nullopt;
    KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::Reset() {
    pending_.clear();
    keys_.clear();
    afterCr_ = false;
}

void KeyDecoder::Emit(KeyEvent key) {
    keys_.push_back(key);
    afterCr_ = false;
}

KeyDecoder::Result KeyDecoder::MatchEscape(std::string_view s, size_t& used, KeyEvent& key) const {
    // The terminal's own strings come first; a prefix of one of them is worth the wait.
    bool prefixOfTerminalKey = false;
    size_t best = 0;
    for (const auto& ks : terminalKeys_) {
        if (s.size() >= ks.bytes.size() && s.compare(0, ks.bytes.size(), ks.bytes) == 0) {
            if (ks.bytes.size() > best) {
                best = ks.bytes.size();
                key = ks.key;
            }
        } else if (s.size() < ks.bytes.size() && ks.bytes.compare(0, s.size(), s) == 0) {
            prefixOfTerminalKey = true;
        }
    }
    if (best > 0) {
        used = best;
        return Result::Key;
    }

    auto found = [&](std::optional<KeyEvent> k, size_t length) {
        used = length;
        if (!k) return Result::Dropped;
        key = *k;
        return Result::Key;
    };

    if (s.size() < 2) return Result::Incomplete;
    if (s[1] == 'O') { // SS3: the arrows and F1-F4 in application mode, and the keypad
        size_t j = 2;
        while (j < s.size() && j < LongestSequence && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';'))
            ++j; // a modifier
        // Cut at the same byte however the sequence was split across reads.
        if (j >= LongestSequence) return found(std::nullopt, j);
        if (j >= s.size()) return Result::Incomplete;
        auto final = static_cast<unsigned char>(s[j]);
        if (!IsFinal(final)) return found(std::nullopt, j);
        auto k = LetterKey(s[j]);
        return found(k ? k : KeypadKey(s[j]), j + 1);
    }
    if (s[1] != '[') return prefixOfTerminalKey ? Result::Incomplete : Result::LoneEsc;

    if (s.size() < 3) return Result::Incomplete;
    if (s[2] == '[') { // the Linux console's F1-F5
        if (s.size() < 4) return Result::Incomplete;
        if (s[3] >= 'A' && s[3] <= 'E')
            return found(Extended(static_cast<uint8_t>(Scan::F1 + (s[3] - 'A'))), 4);
        return found(std::nullopt, IsFinal(static_cast<unsigned char>(s[3])) ? 4 : 3);
    }
    // CSI: parameter bytes, intermediate bytes, one final byte.
    size_t j = 2;
    while (j < s.size() && j < LongestSequence && s[j] >= 0x30 && s[j] <= 0x3F) ++j;
    size_t paramsEnd = j;
    while (j < s.size() && j < LongestSequence && s[j] >= 0x20 && s[j] <= 0x2F) ++j;
    if (j >= LongestSequence) return found(std::nullopt, j);
    if (j >= s.size()) return Result::Incomplete;
    if (!IsFinal(static_cast<unsigned char>(s[j]))) return found(std::nullopt, j); // broken off
    size_t length = j + 1;
    std::string_view params = s.substr(2, paramsEnd - 2);
    if (paramsEnd != j) return found(std::nullopt, length); // intermediates: no key of ours
    if (!params.empty() && (params[0] < '0' || params[0] > ';')) return found(std::nullopt, length);
    // The first number names the key; what follows a ';' is a modifier, which is dropped.
    int first = 0;
    bool hasFirst = false;
    for (char c : params) {
        if (c < '0' || c > '9') break;
        first = std::min(first * 10 + (c - '0'), 10000);
        hasFirst = true;
    }
    char final = s[j];
    if (final == '~') return found(hasFirst ? TildeKey(first) : std::nullopt, length);
    if (hasFirst && first != 1) return found(std::nullopt, length); // ESC [2A and the like: no key
    return found(LetterKey(final), length);
}

void KeyDecoder::Decode(bool settle) {
    size_t i = 0;
    while (i < pending_.size()) {
        std::string_view rest(pending_.data() + i, pending_.size() - i);
        auto b = static_cast<unsigned char>(rest[0]);
        if (b == static_cast<unsigned char>(Esc)) {
            size_t used = 0;
            KeyEvent key;
            switch (MatchEscape(rest, used, key)) {
            case Result::Key:
                Emit(key);
                i += used;
                continue;
            case Result::Dropped:
                afterCr_ = false;
                i += used;
                continue;
            case Result::LoneEsc:
                Emit(Ordinary(Key::Esc));
                ++i;
                continue;
            case Result::Incomplete:
                if (!settle) break;
                if (rest.size() == 1) Emit(Ordinary(Key::Esc)); // Esc alone, not a sequence begun
                afterCr_ = false;
                i = pending_.size();
                continue;
            }
            break; // wait for the rest
        }
        if (b >= 0x80) {
            const Utf8Character ch = FirstUtf8Character(rest);
            if (!ch.complete && !settle) break; // the rest of the character is still to come
            i += ch.length;
            if (!ch.codePoint) continue;
            if (auto byte = UnicodeToCp437(*ch.codePoint)) Emit(Ordinary(*byte));
            continue;
        }
        ++i;
        // Ctrl-@ and Ctrl-Space send byte 0, which in the key model only starts an extended key:
        // passed on, it would make the next key read as a scan code.
        if (b == 0) continue;
        if (b == '\n' && afterCr_) { // CR LF is one Enter
            afterCr_ = false;
            continue;
        }
        if (b == 127 || b == 8) {
            Emit(Ordinary(Key::Backspace));
        } else if (b == '\r' || b == '\n') {
            Emit(Ordinary(Key::Enter));
            afterCr_ = b == '\r';
        } else {
            Emit(Ordinary(b));
        }
    }
    pending_.erase(0, i);
}

} // namespace talvinor
