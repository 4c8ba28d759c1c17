// TALVINOR.DAT of any length and content: the record is its first 280 bytes with zeros for
// what is missing; the start-up palette takes the stored colours or gives up to "CGA" without
// harm; the short-cut keys draw and expand; saving writes back exactly the record.

#include "app/Startup.h"
#include "console/FakeConsole.h"
#include "console/Renderer.h"
#include "core/ControlFlow.h"
#include "core/ErrorTrap.h"
#include "entries/ShortCuts.h"
#include "FuzzSupport.h"
#include "settings/EditShortCutKeys.h"
#include "store/SettingsFile.h"

#include <cstring>

using namespace talvinor;
using namespace talvinor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PrivateFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FakeConsole console;
    // Odd lengths on a display that cannot re-map its palette, so both kinds are fuzzed.
    console.paletteAvailable = size % 2 == 0;
    Program program(console, folder.path());
    WriteWhole(program.SettingsPath(), bytes);

    Check(!LoadSettings(program.SettingsPath(), program.Settings), "a readable file loads");
    // A view of the live record, so the last check sees the display type set at start-up; `loaded`
    // keeps the values as read.
    const char* record = reinterpret_cast<const char*>(&program.Settings);
    const size_t fromFile = std::min<size_t>(size, SettingsRecordSize);
    Check(fromFile == 0 || std::memcmp(record, data, fromFile) == 0,
          "the record holds the file's first bytes");
    // A 100-byte file leaves 180 bytes to be zero; one of 280 or more leaves none, and its surplus
    // is ignored.
    for (size_t i = fromFile; i < SettingsRecordSize; ++i)
        Check(record[i] == 0, "missing bytes read as zero");
    const SettingsRecord loaded = program.Settings;

    InstallTrap(program, TrapEntry::PaletteTrap);
    // This exception is an ordinary end of the palette step, so it is swallowed and the checks
    // below judge the result either way; any other exception ends the run.
    try {
        ApplyStartupPalette(program);
    } catch (const ContinueAfterPaletteStep&) {
    }
    const auto& colours = loaded.PaletteColours;
    // The outcome is predicted from the stored values: a single colour of -1 or 64, or a display
    // that cannot re-map, is enough for CGA.
    bool acceptable = console.paletteAvailable;
    for (int16_t colour : colours) acceptable = acceptable && colour >= 0 && colour <= 63;
    Check(IsEga(program.Settings) == acceptable, "EGA exactly when every stored colour was taken");
    Check(std::string_view(program.Settings.DisplayType.data(), 3) == (acceptable ? "EGA" : "CGA"),
          "the display type is one of the two");
    for (uint8_t shown : console.CurrentPalette())
        Check(shown <= 63, "the palette holds display colours only");
    // The second stored colour alone decides: when it is 0, the other colours are not applied even
    // if they are in range.
    if (acceptable && colours[1] == 0)
        Check(console.CurrentPalette() == DefaultPalette, "0 keeps the default");
    if (acceptable && colours[1] != 0)
        for (size_t i = 0; i < PaletteAttributes.size(); ++i)
            Check(console.CurrentPalette()[static_cast<size_t>(PaletteAttributes[i])] == colours[i],
                  "each attribute shows its stored colour");
    // Nothing but the display type changes at start-up.
    SettingsRecord expected = loaded;
    expected.DisplayType = program.Settings.DisplayType;
    Check(std::memcmp(&expected, &program.Settings, SettingsRecordSize) == 0, "only the display type is set");

    InstallTrap(program, TrapEntry::ColourTrap);
    console.SetColours(15, 1, 0);
    console.ClearScreen();
    DrawShortCutPanel(program);
    for (int k = 1; k <= ShortCutKeyCount; ++k) WriteKeyLine(console, program.Settings, k);
    Renderer renderer;
    std::string out;
    // Key characters and descriptions come from the file and can be any bytes, so this frame shows
    // whether a control byte gets through.
    renderer.Render(console.screen, console.CurrentPalette(), false, out);
    CheckTerminalBytes(out);

    for (int c = 0; c < 256; ++c) {
        // Built with a length, so byte 0 is a one-character description and not an empty one.
        const std::string typed(1, static_cast<char>(c));
        int matched = 0;
        const std::string expanded = ExpandShortCut(program.Settings, typed, &matched);
        // Only a to z are raised: a typed q looks for a key holding Q, and bytes from 128 up are
        // compared as they are.
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
        int first = 0;
        // Counting down leaves the lowest match: with Q on keys 3 and 7, `first` is 7 and then 3.
        // A key holding character 0 counts as unset and never matches.
        for (int k = ShortCutKeyCount; k >= 1; --k)
            if (KeyCharacter(program.Settings, k) != '\0' && KeyCharacter(program.Settings, k) == upper)
                first = k;
        Check(matched == first, "the lowest key set to the typed character matches");
        if (matched == 0)
            Check(expanded == typed, "an unmatched description stays as typed");
        else
            Check(expanded == KeyDescription(program.Settings, matched),
                  "a match gives its key's description");
    }

    Check(!SaveSettings(program.SettingsPath(), program.Settings), "the record saves");
    Check(ReadWhole(program.SettingsPath()) == std::string_view(record, SettingsRecordSize),
          "the file is exactly the record");
    return 0;
}
