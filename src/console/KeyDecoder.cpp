/*
 * Turns raw terminal bytes into key events. Feed appends to pending_ and Decode takes off each
 * whole key, queuing it for Next; a sequence or character cut short stays in pending_ for the next
 * Feed. Since a lone Esc looks like the start of a sequence, the owner must call Tick once
 * Deadline has passed, which decodes again with settle set and leaves nothing waiting.
 */
#include "console/KeyDecoder.h"

#include "console/Cp437.h"
#include "console/EscapeParser.h"
#include "console/SequenceKeys.h"

#include <algorithm>

namespace talvinor {

namespace {

constexpr char Esc = '\x1b';
KeyEvent Ordinary(uint8_t code) { return KeyEvent{false, code}; }

} // namespace

KeyDecoder::KeyDecoder(std::vector<KeyString> terminalKeys, std::optional<SingleByteCharacters> singleBytes)
    : singleBytes_(singleBytes) {
    // Only strings that start a sequence can be told apart from typed text.
    for (auto& ks : terminalKeys)
        if (ks.bytes.size() >= 2 && ks.bytes[0] == Esc) terminalKeys_.push_back(std::move(ks));
}

void KeyDecoder::Feed(std::string_view bytes, Clock::time_point now) {
    if (bytes.empty()) return;
    pending_.append(bytes);
    // Each arrival restarts the wait, so a sequence that trickles in has EscWait after its latest
    // bytes.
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
            // The longest match wins whatever the order of the list, so a string that begins
            // another does not hide it.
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

    const ParsedEscape parsed = ParseEscape(s);
    switch (parsed.result) {
    case ParsedEscape::Result::Incomplete:
        return Result::Incomplete;
    case ParsedEscape::Result::NotSequence:
        // ESC x gives the Esc key and then x, unless one of the terminal's strings may still begin
        // this way.
        return prefixOfTerminalKey ? Result::Incomplete : Result::LoneEsc;
    case ParsedEscape::Result::Broken:
        used = parsed.length;
        return Result::Dropped;
    case ParsedEscape::Result::Sequence:
        used = parsed.length;
        // A well-formed sequence that means no key is still consumed whole; otherwise its bytes
        // would arrive as typed text.
        if (auto k = KeyOfSequence(parsed.sequence)) {
            key = *k;
            return Result::Key;
        }
        return Result::Dropped;
    }
    return Result::Dropped;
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
                // This break leaves only the switch; the one after the switch leaves the loop and
                // keeps the bytes from i on in pending_.
                if (!settle) break;
                if (rest.size() == 1) Emit(Ordinary(Key::Esc)); // Esc alone, not a sequence begun
                afterCr_ = false;
                // A longer unfinished start, such as ESC [, is dropped whole rather than typed as
                // a bracket.
                i = pending_.size();
                continue;
            }
            break; // wait for the rest
        }
        // With a single-byte table a high byte is a whole character, so this must come before the
        // UTF-8 branch, which might wait for more.
        if (b >= 0x80 && singleBytes_) {
            ++i;
            if (auto byte = (*singleBytes_)[b - 0x80]) Emit(Ordinary(*byte));
            continue;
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
            // Set after Emit, which clears it. As a field it survives between reads, so a CR in
            // one Feed and an LF in the next still make one Enter.
            afterCr_ = b == '\r';
        } else {
            Emit(Ordinary(b));
        }
    }
    // Only the consumed bytes go; anything left begins with the Esc or the lead byte still waiting
    // for its rest.
    pending_.erase(0, i);
}

} // namespace talvinor
