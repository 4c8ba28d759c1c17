#pragma once
// A fake console that keeps the screen as it stood at each key wait, so that a test sees
// every screen a run showed, not only the last.

#include "support/TestSupport.h"

#include <vector>

namespace talvinor::test {

class KeyWaitConsole : public FakeConsole {
public:
    std::vector<Screen> atWaits;

protected:
    KeyEvent NextKey() override {
        atWaits.push_back(screen);
        return FakeConsole::NextKey();
    }
};

struct KeyWaitProgram {
    TempFolder folder;
    KeyWaitConsole console;
    Program program{console, folder.path()};
};

} // namespace talvinor::test
