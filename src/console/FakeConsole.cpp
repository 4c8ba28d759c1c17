/*
 * Feeds the shared console code from the key script and records what it asks of the devices. The
 * script methods add keys at the back and reads take them from the front, so keys come out in the
 * order written.
 */
#include "console/FakeConsole.h"

namespace talvinor {

FakeConsole& FakeConsole::Type(std::string_view chars) {
    for (char c : chars) keys.push_back(KeyEvent{false, static_cast<uint8_t>(c)});
    return *this;
}

FakeConsole& FakeConsole::Line(std::string_view text) {
    Type(text);
    return Enter();
}

FakeConsole& FakeConsole::Press(uint8_t scanCode) {
    keys.push_back(KeyEvent{true, scanCode});
    return *this;
}

KeyEvent FakeConsole::NextKey() {
    if (keys.empty()) throw OutOfKeys{};
    KeyEvent key = keys.front();
    keys.pop_front();
    return key;
}

std::optional<KeyEvent> FakeConsole::NextKeyNow() {
    if (keys.empty()) return std::nullopt;
    return NextKey();
}

std::optional<ErrorKind> FakeConsole::PrinterSend(std::string_view text, bool lineEnd) {
    for (auto& fault : printerFaults) {
        // A fault with times 2 refuses two tries of its line and lets the third through. The text
        // is added only after this check, so a retried write is not recorded twice.
        if (fault.line == printed.size() && fault.times > 0) {
            --fault.times;
            return fault.kind;
        }
    }
    printerLine += text;
    if (lineEnd) {
        printed.push_back(printerLine);
        printerLine.clear();
    }
    return std::nullopt;
}

CommandOutcome FakeConsole::Execute(std::string_view commandLine) {
    commands.emplace_back(commandLine);
    return {commandOutput, commandSucceeds};
}

bool FakeConsole::Chain(std::string_view programName) {
    // The name is recorded even when the chain fails, so each retry adds an entry.
    chained.emplace_back(programName);
    if (!chainTargetExists) return false;
    throw ProgramEnded{0}; // the other program runs instead of this one
}

} // namespace talvinor
