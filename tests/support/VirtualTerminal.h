#pragma once
// A terminal emulator (libvterm) that the tests play bytes into and read cells back from: the
// renderer's tests feed it frames, PtySession feeds it a real program's output. Its 16
// colours are the text-mode colours, as a terminal such as the Linux console has them.

#include "console/Renderer.h"

#include <functional>
#include <string_view>

extern "C" {
#include <vterm.h>
}

namespace talvinor::test {

class VirtualTerminal {
public:
    VirtualTerminal(int rows, int cols);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    // What the terminal answers to queries in the bytes played into it.
    void OnReply(std::function<void(std::string_view)> reply);
    // The pen of text drawn with no colour set (before any reset).
    void SetDefaultPen(Rgb fg, Rgb bg);
    void Reset();

    void Play(std::string_view bytes);
    void Resize(int rows, int cols);

    VTermScreenCell CellAt(int row, int col) const; // 1-based, as the program counts
    Rgb Colour(VTermColor colour) const;
    VTermPos Cursor() const; // 0-based, as libvterm counts
    bool CursorVisible() const { return cursorVisible_; }

private:
    static int SetTermProp(VTermProp prop, VTermValue* value, void* user);
    static void Reply(const char* bytes, size_t length, void* user);

    VTerm* vt_;
    VTermScreen* screen_;
    VTermState* state_;
    bool cursorVisible_ = true;
    std::function<void(std::string_view)> reply_;
};

} // namespace talvinor::test
