// The terminal console's making and unmaking, what it reads from the terminal's
// description, and the devices it was handed. Raw mode and resizes are in TerminalMode.cpp,
// reading keys in TerminalKeys.cpp, presenting frames in TerminalFrames.cpp.
#include "console/TerminalConsole.h"

#include "console/TerminalCharset.h"
#include "console/TerminalMode.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <curses.h>
#include <term.h>
#include <unistd.h>
#include <vector>

namespace talvinor {

namespace {

std::string TerminfoString(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

bool TerminfoFlag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

std::vector<KeyDecoder::KeyString> TerminfoKeys() {
    struct Named {
        const char* name;
        uint8_t scan;
    };
    static constexpr Named Names[] = {
        {"kcuu1", Scan::Up},   {"kcud1", Scan::Down}, {"kcub1", Scan::Left}, {"kcuf1", Scan::Right},
        {"khome", Scan::Home}, {"kend", Scan::End},   {"kpp", Scan::PgUp},   {"knp", Scan::PgDn},
        {"kich1", Scan::Ins},  {"kdch1", Scan::Del},  {"kf1", Scan::F1},     {"kf2", Scan::F2},
        {"kf3", Scan::F3},     {"kf4", Scan::F4},     {"kf5", Scan::F5},     {"kf6", Scan::F6},
        {"kf7", Scan::F7},     {"kf8", Scan::F8},     {"kf9", Scan::F9},     {"kf10", Scan::F10},
        {"kf11", Scan::F11},   {"kf12", Scan::F12},
    };
    std::vector<KeyDecoder::KeyString> keys;
    for (const auto& n : Names) {
        std::string bytes = TerminfoString(n.name);
        if (!bytes.empty()) keys.push_back({bytes, KeyEvent{true, n.scan}});
    }
    return keys;
}

struct TerminalDescription {
    ColourMode mode = ColourMode::None;
    TerminalCaps caps;
    std::string saveCursor, restoreCursor;
    std::vector<KeyDecoder::KeyString> keys;
    bool linuxConsole = false;
    // Neither cursor addressing nor colours: the screen goes out as plain lines of text.
    bool plain = false;
    std::string bellBytes = "\a";
    AlternateCharset alternate;
};

TerminalDescription DescribeTerminal() {
    TerminalDescription d;
    const char* term = std::getenv("TERM");
    const char* colorterm = std::getenv("COLORTERM");
    bool haveEntry = false;
    int colours = -1;
    bool rgb = false;
    int error = 0;
    if (term != nullptr && *term != '\0' && setupterm(nullptr, STDOUT_FILENO, &error) == OK) {
        haveEntry = true;
        colours = tigetnum(const_cast<char*>("colors"));
        rgb = TerminfoFlag("RGB") || TerminfoFlag("Tc");
        d.keys = TerminfoKeys();
        d.bellBytes = TerminfoString("bel");
        d.alternate = {TerminfoString("acsc"), TerminfoString("smacs"), TerminfoString("rmacs"),
                       TerminfoString("enacs")};
        d.caps = TerminalCaps::Loaded();
        d.saveCursor = TerminfoString("sc");
        d.restoreCursor = TerminfoString("rc");
    }
    d.mode = DetectColourMode(term, colorterm, haveEntry, colours, rgb);
    // Without an entry nothing is known but the colours the environment claims; with one, a
    // terminal that cannot place the cursor cannot show any screen of the program.
    if (haveEntry && TerminfoString("cup").empty()) d.mode = ColourMode::None;
    d.plain = d.mode == ColourMode::None;
    if (!haveEntry && d.plain) d.bellBytes.clear(); // nothing is known to be safe to send
    d.linuxConsole = term != nullptr && std::strcmp(term, "linux") == 0;
    return d;
}

} // namespace

ColourMode DetectColourMode(const char* term, const char* colorterm, bool haveEntry, int terminfoColours,
                            bool terminfoRgb) {
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return ColourMode::None;
    // A described terminal with fewer than 8 colours has none worth the name.
    if (haveEntry && terminfoColours < 8) return ColourMode::None;
    if (colorterm != nullptr &&
        (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourMode::TrueColour;
    if (!haveEntry) return ColourMode::None;
    if (terminfoRgb) return ColourMode::TrueColour;
    if (terminfoColours >= 256) return ColourMode::TwoFiftySix;
    return ColourMode::Sixteen;
}

TerminalConsole::TerminalConsole(Printer& printer, CommandRunner runCommand, ProgramChainer chain)
    : printer_(printer), runCommand_(std::move(runCommand)), chain_(std::move(chain)),
      reserve_(__builtin_frame_address(0)) {
    const std::string codeSet = UseUserLocale();
    TerminalDescription d = DescribeTerminal();
    UseTerminalCharset(BuildTerminalCharset(codeSet, d.alternate));
    const TerminalCharset& charset = CurrentTerminalCharset();
    renderer_ = Renderer(d.mode, d.caps);
    decoder_ = KeyDecoder(std::move(d.keys), charset.utf8 ? std::nullopt : std::optional(charset.typedHigh));
    linuxConsole_ = d.linuxConsole;
    plain_ = d.plain;
    bell_ = d.bellBytes;
    // A frame cut short by a signal may have left the scroll region narrowed, or the alternate
    // character set in use: the region is made the whole terminal again, the cursor kept where
    // it stands, and the ordinary set chosen. On the Linux console the bell's pitch and length
    // go back to the console's own. A plain terminal was never sent anything to undo.
    std::string restore = "\x1b[0m";
    std::string region = renderer_.Caps().ResetRegion();
    if (!region.empty()) restore += d.saveCursor + region + d.restoreCursor;
    restore += "\x1b[?25h";
    if (linuxConsole_) restore += "\x1b[10]\x1b[11]";
    restore += charset.leaveAlternate;
    if (plain_) restore.clear();
    terminal::SetRestoreBytes(restore.c_str());
    terminal::WatchResizes();
    terminal::EnableRawMode();
    if (!plain_) WriteOut(charset.start);
}

TerminalConsole::~TerminalConsole() {
    RestoreTerminal();
    terminal::StopWatchingResizes();
}

CommandOutcome TerminalConsole::Execute(std::string_view commandLine) {
    if (!runCommand_) return {"", false}; // no command interpreter: nothing could start
    return runCommand_(commandLine);
}

bool TerminalConsole::Chain(std::string_view programName) {
    if (!chain_) return false;
    // The terminal is given back for the program that takes this one's place, and taken
    // again when that one would not start after all.
    return chain_(programName, [] { RestoreTerminal(); },
                  [] {
                      terminal::EnableRawMode();
                      terminal::NoteResize();
                  });
}

std::string TerminalConsole::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &local);
    return text;
}

size_t TerminalConsole::FreeReserve() { return reserve_.Free(__builtin_frame_address(0)); }

void TerminalConsole::Finish(int /*status*/) { RestoreTerminal(); }

} // namespace talvinor
