// The number questions of the short-cut keys editor answered with any typed line: the answer
// names key n exactly when it reads as the whole number n from 1 to 10, only that key and its
// description change, and the editor always comes back to its menu.

#include "console/FakeConsole.h"
#include "FuzzSupport.h"
#include "numbers/NumberReader.h"
#include "settings/EditShortCutKeys.h"

#include <cstring>

using namespace talvinor;
using namespace talvinor::fuzz;

namespace {

// The keys that type `data` (byte 0 and the byte after it are one extended key), and the line
// the editor is left with: Backspace takes back, control keys other than Tab are no text,
// and a line holds at most 255 characters.
std::string TypeAnswer(FakeConsole& console, std::string_view data) {
    std::string line;
    for (size_t i = 0; i < data.size(); ++i) {
        const auto b = static_cast<uint8_t>(data[i]);
        // Character 0 only ever starts an extended key, and an extended key has a scan code.
        if (b == 0) {
            if (i + 1 < data.size() && data[i + 1] != 0) console.Press(static_cast<uint8_t>(data[i + 1]));
            ++i;
            continue;
        }
        if (b == Key::Enter) continue;
        console.keys.push_back(KeyEvent{false, b});
        if (b == Key::Backspace) {
            if (!line.empty()) line.pop_back();
        } else if ((b >= 32 || b == Key::Tab) && line.size() < Console::LongestLine) {
            line.push_back(static_cast<char>(b));
        }
    }
    console.Enter();
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    FakeConsole console;
    Program program(console);
    console.SetColours(15, 1, 0);

    // A named key gets "~" and its description "desc"; any other answer is refused, and "~"
    // and "desc" then read as 0 and are refused too, and the empty line backs out.
    console.Type("K");
    const std::string line = TypeAnswer(console, typed);
    console.Line("~").Enter();
    console.Type("D");
    TypeAnswer(console, typed);
    console.Line("desc").Enter();
    console.Type("C");
    try {
        EditShortCutKeys(program);
    } catch (const OutOfKeys&) {
        Check(false, "the editor is back at its menu after every answer");
    }
    Check(console.keys.empty(), "the editor leaves on C");

    const double value = NumberValue(line);
    int named = 0;
    for (int n = 1; n <= ShortCutKeyCount; ++n)
        if (value == n) named = n;
    SettingsRecord expected{};
    if (named > 0) {
        expected.KeyCharacters[static_cast<size_t>(named - 1)] = '~';
        auto& description = expected.KeyDescriptions[static_cast<size_t>(named - 1)];
        description.fill(' ');
        std::memcpy(description.data(), "desc", 4);
    }
    Check(std::memcmp(&expected, &program.Settings, sizeof expected) == 0, "only the named key changes");
    Check(console.screen.At(25, 1).ch == 0xB2, "the editor leaves its bottom bar");
    return 0;
}
