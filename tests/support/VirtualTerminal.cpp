/*
 * Runs libvterm as an in-memory terminal. Play pushes bytes through its parser, which updates the
 * screen and state that CellAt, Colour and Cursor read afterwards. Cursor visibility and answers
 * to queries come back through two static callbacks that get this object's address as their user
 * pointer, so the object has to stay where it was built.
 */
#include "VirtualTerminal.h"

#include "console/EgaColour.h"

namespace talvinor::test {

VirtualTerminal::VirtualTerminal(int rows, int cols) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &VirtualTerminal::Reply, this);
    screen_ = vterm_obtain_screen(vt_);
    state_ = vterm_obtain_state(vt_);
    // Static because libvterm keeps the pointer to this table rather than a copy; the fourth slot
    // is the one for property changes.
    static const VTermScreenCallbacks callbacks = {
        nullptr, nullptr, nullptr, &VirtualTerminal::SetTermProp, nullptr, nullptr, nullptr, nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // The 16 ANSI colours as the classic text-mode palette that terminals such as the Linux
    // console use, so that a 16-colour screen reads as the display colours it stands for.
    constexpr int Ega[16] = {0, 4, 2, 20, 1, 5, 3, 7, 56, 60, 58, 62, 57, 61, 59, 63}; // ANSI order
    // The index is the ANSI number and the value the EGA one: ANSI 1 gets EgaRgb(4), ANSI 4 gets
    // EgaRgb(1).
    for (int i = 0; i < 16; ++i) {
        Rgb rgb = EgaRgb(Ega[i]);
        VTermColor c;
        vterm_color_rgb(&c, rgb.r, rgb.g, rgb.b);
        vterm_state_set_palette_color(state_, i, &c);
    }
    // libvterm wants a reset before the screen is first used; the 1 makes it a hard one, which
    // also clears the cells.
    vterm_screen_reset(screen_, 1);
}

// The screen and state belong to vt_ and go with it.
VirtualTerminal::~VirtualTerminal() { vterm_free(vt_); }

void VirtualTerminal::OnReply(std::function<void(std::string_view)> reply) { reply_ = std::move(reply); }

void VirtualTerminal::SetDefaultPen(Rgb fg, Rgb bg) {
    VTermColor f, b;
    vterm_color_rgb(&f, fg.r, fg.g, fg.b);
    vterm_color_rgb(&b, bg.r, bg.g, bg.b);
    vterm_state_set_default_colors(state_, &f, &b);
}

void VirtualTerminal::Reset() { vterm_screen_reset(screen_, 1); }

void VirtualTerminal::Play(std::string_view bytes) {
    // Replies are delivered during this call, so OnReply has to come before Play. A sequence may
    // be split between two calls, as the parser keeps its state.
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void VirtualTerminal::Resize(int rows, int cols) {
    vterm_set_size(vt_, rows, cols);
    vterm_screen_flush_damage(screen_);
}

VTermScreenCell VirtualTerminal::CellAt(int row, int col) const {
    VTermScreenCell cell{};
    // CellAt(1, 1) reads libvterm's cell 0, 0. Off the screen, the cell stays zeroed.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return cell;
}

Rgb VirtualTerminal::Colour(VTermColor colour) const {
    // libvterm's colour cube is not the one terminals agree on (0, 95, 135, ... 255 and
    // the grey ramp 8, 18, ... 238): those are worked out here.
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx >= 16) return Xterm256Rgb(colour.indexed.idx);
    // Indexes 0 to 15 resolve through the palette set in the constructor; the conversion changes
    // only the by-value copy.
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return Rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

VTermPos VirtualTerminal::Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return pos;
}

int VirtualTerminal::SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<VirtualTerminal*>(user)->cursorVisible_ = value->boolean != 0;
    return 1;
}

void VirtualTerminal::Reply(const char* bytes, size_t length, void* user) {
    auto* self = static_cast<VirtualTerminal*>(user);
    // Without a handler the answer is dropped.
    if (self->reply_) self->reply_(std::string_view(bytes, length));
}

} // namespace talvinor::test
