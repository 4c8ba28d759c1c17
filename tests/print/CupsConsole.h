#pragma once
// The fake console of the screen tests with the real printer behind it: keys from a script,
// the screen in memory, and every print-out sent to the default print queue through CUPS.

#include "console/FakeConsole.h"
#include "print/CupsPrinter.h"

#include <functional>

namespace talvinor::test {

class CupsConsole : public FakeConsole {
public:
    // Called each time the program waits for a key, before the scripted key is given.
    std::function<void()> onWait;
    // Called each time the program looks for a waiting key without waiting.
    std::function<void()> onPoll;

protected:
    KeyEvent NextKey() override {
        if (onWait) onWait();
        return FakeConsole::NextKey();
    }
    std::optional<KeyEvent> NextKeyNow() override {
        if (onPoll) onPoll();
        return FakeConsole::NextKeyNow();
    }
    void PrinterJobBegin(std::string_view title) override {
        FakeConsole::PrinterJobBegin(title);
        printer_.Begin(title);
    }
    std::optional<ErrorKind> PrinterSend(std::string_view text, bool lineEnd) override {
        return printer_.Send(text, lineEnd);
    }
    void PrinterJobEnd() override {
        printer_.End();
        FakeConsole::PrinterJobEnd();
    }

private:
    CupsPrinter printer_;
};

} // namespace talvinor::test
