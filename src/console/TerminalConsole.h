#pragma once
// The console on a real terminal: raw keyboard, the screen drawn by the renderer, the bell;
// the printer, the command interpreter and chaining are the devices main() hands it.

#include "console/Console.h"
#include "console/KeyDecoder.h"
#include "console/PlainLines.h"
#include "console/Printer.h"
#include "console/Renderer.h"
#include "console/StackReserve.h"

#include <functional>
#include <string>

namespace talvinor {

// Puts the terminal back as it was found: colours reset, cursor shown, cooked mode. Safe to
// call more than once, at exit and from a signal handler (it only writes bytes prepared in
// advance and calls tcsetattr).
void RestoreTerminal();

// What the command interpreter printed for a command line, as code page 437 text, and
// whether the command succeeded.
using CommandRunner = std::function<CommandOutcome(std::string_view commandLine)>;
// Starts a program in this one's place, calling `handOver` just before and `takeBack` when it
// would not start after all; returns (false) only when nothing was started.
using ProgramChainer = std::function<bool(std::string_view programName, const std::function<void()>& handOver,
                                          const std::function<void()>& takeBack)>;

class TerminalConsole : public Console {
public:
    // Takes standard input and output; raw mode from here on. The printer must outlive it.
    TerminalConsole(Printer& printer, CommandRunner runCommand, ProgramChainer chain);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    ColourMode Mode() const { return renderer_.Mode(); }

    // Run when a signal cut a wait for a key short, and when the terminal has gone away; a
    // handler that ends the program throws from here.
    std::function<void()> OnSignal;

    size_t FreeReserve() override;
    void Present() override;

protected:
    void PresentBeforeKey() override;
    KeyEvent NextKey() override;
    std::optional<KeyEvent> NextKeyNow() override;
    bool KeyArrives(std::chrono::milliseconds limit) override;
    void Sound(int hertz, int ticks) override;
    void StandardBeep() override;
    bool HasColours() const override { return renderer_.Mode() != ColourMode::None; }
    bool CanRemapPalette() const override;
    void PrinterJobBegin(std::string_view title) override { printer_.Begin(title); }
    std::optional<ErrorKind> PrinterSend(std::string_view text, bool lineEnd) override {
        return printer_.Send(text, lineEnd);
    }
    void PrinterJobEnd() override { printer_.End(); }
    CommandOutcome Execute(std::string_view commandLine) override;
    bool Chain(std::string_view programName) override;
    std::string Today() override;
    void Finish(int status) override;

private:
    bool ReadInput(int timeoutMs); // false: the terminal is gone
    bool InputWaiting() const;
    void TerminalGone();
    void WaitUntilLargeEnough();
    void WriteOut(std::string_view bytes);

    Printer& printer_;
    CommandRunner runCommand_;
    ProgramChainer chain_;
    StackReserve reserve_;
    Renderer renderer_;
    KeyDecoder decoder_;
    PlainLines plainLines_;
    std::string frame_;
    bool frameHeld_ = false; // a frame was held back for keys that were waiting
    bool linuxConsole_ = false;
    bool plain_ = false;
    std::string bell_ = "\a";
};

// How the terminal shows colours, from TERM, COLORTERM and its terminfo entry (if it has one).
ColourMode DetectColourMode(const char* term, const char* colorterm, bool haveEntry, int terminfoColours,
                            bool terminfoRgb);

} // namespace talvinor
