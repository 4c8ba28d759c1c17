#pragma once
// What the renderer may ask of the terminal beyond plain ANSI cursor moves and colours: the
// scroll region and its scrolls, and the erases. Read from the terminfo entry, or handed in
// whole by a test; a capability the entry lacks is one the renderer never uses.

#include <string>

namespace talvinor {

// A terminfo string with up to two numeric parameters, split once into the fixed text around
// the numbers, so that it is filled in without the terminfo interpreter on every frame.
// Strings of any other shape (arithmetic, conditions, characters as parameters) count as absent.
struct ParamString {
    std::string parts[3];
    int params = -1; // -1: the terminal has no such string
    int offset = 0;  // 1 where the string counts from 1 (terminfo's %i)

    static ParamString From(const std::string& terminfo, int params);
    bool Present() const { return params >= 0; }
    void Append(std::string& out, int first = 0, int second = 0) const;
    size_t Length(int first = 0, int second = 0) const;
};

struct TerminalCaps {
    // As terminfo writes them: "\x1b[%i%p1%d;%p2%dr" for csr, "\n" for ind, and so on.
    std::string csr, ind, ri, indn, rin, el, ech, hpa, vpa;
    bool bce = false; // erases and scrolled-in lines take the background colour in force
    int rows = 25, cols = 80; // the terminal's size, for the region's reset and the erases

    // An entry from the terminfo database by name, or the one setupterm loaded (nullptr).
    static TerminalCaps Named(const char* term);
    static TerminalCaps Loaded();
};

// The terminal's capabilities made ready to send.
struct ReadyCaps {
    explicit ReadyCaps(const TerminalCaps& caps);

    ParamString csr, indn, rin, ech, hpa, vpa;
    std::string ind, ri, el;
    bool bce;
    int rows, cols;

    // A scroll region and the scrolls within it can be trusted.
    bool CanScrollUp() const { return csr.Present() && !ind.empty(); }
    bool CanScrollDown() const { return csr.Present() && !ri.empty(); }
    // The whole terminal as its scroll region again.
    std::string ResetRegion() const;
};

} // namespace talvinor
