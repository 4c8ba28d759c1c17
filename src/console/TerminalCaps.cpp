/*
 * Capabilities come as raw terminfo strings from the entry in force, and ReadyCaps then strips
 * their padding and splits those with parameters into fixed text around the numbers. The split is
 * found by trial: expand the string with marker numbers, cut it where they appear, and check the
 * pieces against a second expansion. A string that fails stays absent, so sending one later is
 * plain appending without tiparm.
 */
#include "console/TerminalCaps.h"

#include <charconv>
#include <curses.h>
#include <term.h>

namespace talvinor {

namespace {

// Padding ("$<5>") is for terminals that need time; the program sends none.
std::string WithoutPadding(std::string s) {
    // The search resumes where the text was cut, so padding that directly follows is found too; an
    // unclosed marker ends the loop and stays in the string.
    for (size_t at = s.find("$<"); at != std::string::npos; at = s.find("$<", at)) {
        size_t end = s.find('>', at);
        if (end == std::string::npos) break;
        s.erase(at, end + 1 - at);
    }
    return s;
}

std::string Expand(const std::string& terminfo, int params, int a, int b) {
    std::string copy = terminfo; // tiparm takes a char*
    const char* result = params == 0 ? tiparm(copy.data()) : params == 1 ? tiparm(copy.data(), a) : tiparm(copy.data(), a, b);
    return result == nullptr ? std::string() : WithoutPadding(result);
}

void AppendNumber(std::string& out, int n) {
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

size_t Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

std::string StringCap(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    // tigetstr gives null for a capability the entry lacks and -1 for a name that is no string
    // capability; both become empty.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

} // namespace

ParamString ParamString::From(const std::string& terminfo, int params) {
    ParamString p;
    if (terminfo.empty()) return p;
    // Two sets of numbers that cannot be mistaken for the fixed text show where they go.
    constexpr int A = 7351, B = 8462;
    // For "\x1b[%i%p1%d;%p2%dr" the expansion is ESC [7352;8463r: offset 0 finds no 7351, offset 1
    // matches and leaves "\x1b[", ";" and "r".
    for (int offset : {0, 1}) {
        std::string once = Expand(terminfo, params, A, B);
        std::string a = std::to_string(A + offset), b = std::to_string(B + offset);
        size_t at = params >= 1 ? once.find(a) : std::string::npos;
        if (params == 0) {
            p.parts[0] = once;
            p.params = 0;
            return p;
        }
        if (at == std::string::npos) continue;
        // Searching past the first number rejects strings that print the second parameter first.
        size_t bt = params == 2 ? once.find(b, at + a.size()) : std::string::npos;
        if (params == 2 && bt == std::string::npos) continue;
        ParamString q;
        q.offset = offset;
        q.params = params;
        q.parts[0] = once.substr(0, at);
        if (params == 1) {
            q.parts[1] = once.substr(at + a.size());
        } else {
            q.parts[1] = once.substr(at + a.size(), bt - at - a.size());
            q.parts[2] = once.substr(bt + b.size());
        }
        // The split must give back the string for other numbers too.
        std::string check;
        // Text that depends on the parameters' values can pass the marker split, but differs here
        // and is turned down.
        q.Append(check, 3, 17);
        if (check == Expand(terminfo, params, 3, 17)) return q;
    }
    return p;
}

void ParamString::Append(std::string& out, int first, int second) const {
    out += parts[0];
    if (params < 1) return;
    AppendNumber(out, first + offset);
    out += parts[1];
    if (params < 2) return;
    AppendNumber(out, second + offset);
    out += parts[2];
}

// Must count what Append writes, since the scroll chooser weighs sequences by this length without
// building them.
size_t ParamString::Length(int first, int second) const {
    size_t n = parts[0].size();
    if (params >= 1) n += Digits(first + offset) + parts[1].size();
    if (params >= 2) n += Digits(second + offset) + parts[2].size();
    return n;
}

TerminalCaps TerminalCaps::Loaded() {
    TerminalCaps c;
    c.csr = StringCap("csr");
    c.ind = StringCap("ind");
    c.ri = StringCap("ri");
    c.indn = StringCap("indn");
    c.rin = StringCap("rin");
    c.el = StringCap("el");
    c.ech = StringCap("ech");
    c.hpa = StringCap("hpa");
    c.vpa = StringCap("vpa");
    // tigetflag returns -1 for a name that is no flag, so a plain truth test would be wrong.
    c.bce = tigetflag(const_cast<char*>("bce")) > 0;
    return c;
}

TerminalCaps TerminalCaps::Named(const char* term) {
    // cur_term is global to the library: the caller's entry is put back on both paths, and the
    // loaded one is freed only when it is a different object.
    TERMINAL* before = cur_term;
    int error = 0;
    if (setupterm(term, -1, &error) != OK) {
        set_curterm(before);
        return {};
    }
    TerminalCaps c = Loaded();
    TERMINAL* loaded = set_curterm(before);
    if (loaded != before) del_curterm(loaded);
    return c;
}

ReadyCaps::ReadyCaps(const TerminalCaps& caps)
    : csr(ParamString::From(caps.csr, 2)), indn(ParamString::From(caps.indn, 1)),
      rin(ParamString::From(caps.rin, 1)), ech(ParamString::From(caps.ech, 1)),
      hpa(ParamString::From(caps.hpa, 1)), vpa(ParamString::From(caps.vpa, 1)),
      ind(WithoutPadding(caps.ind)), ri(WithoutPadding(caps.ri)), el(WithoutPadding(caps.el)), bce(caps.bce),
      rows(caps.rows), cols(caps.cols) {
    // Cursor moves go out in their ANSI forms; the column and row jumps only where the
    // terminal's own strings are those forms.
    auto ansi = [](const ParamString& p, char final) {
        return p.Present() && p.offset == 1 && p.parts[0] == "\x1b[" && p.parts[1] == std::string(1, final);
    };
    // An emptied ParamString has params -1 and so counts as absent.
    if (!ansi(hpa, 'G')) hpa = {};
    if (!ansi(vpa, 'd')) vpa = {};
}

std::string ReadyCaps::ResetRegion() const {
    if (!csr.Present()) return {};
    // The ANSI form without numbers is the whole screen whatever its size is by then.
    if (csr.offset == 1 && csr.parts[0] == "\x1b[" && csr.parts[1] == ";" && csr.parts[2] == "r") return "\x1b[r";
    std::string out;
    // Rows count from 0 here and Append adds the offset: 25 rows pass 0 and 24, sent as 1 and 25
    // where the string counts from 1.
    csr.Append(out, 0, rows - 1);
    return out;
}

} // namespace talvinor
