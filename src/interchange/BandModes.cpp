#include "interchange/BandModes.h"

#include <array>

namespace talvinor {

namespace {

struct ModeNamesRow {
    Mode mode;
    const char* option;
    int bandwidthHz;
    const char* gqrx;
    const char* chirp;
    int sdrpp;
};

// One row a mode: what each tool calls it, and the bandwidth a receiver usually gives it.
constexpr std::array<ModeNamesRow, 6> Modes = {{
    {Mode::AM, "am", 10000, "AM", "AM", 2},
    {Mode::NFM, "nfm", 12500, "Narrow FM", "NFM", 0},
    {Mode::WFM, "wfm", 200000, "WFM (stereo)", "WFM", 1},
    {Mode::USB, "usb", 2800, "USB", "USB", 4},
    {Mode::LSB, "lsb", 2800, "LSB", "LSB", 6},
    {Mode::CW, "cw", 500, "CW-U", "CW", 5},
}};

const ModeNamesRow& RowOf(Mode mode) { return Modes[static_cast<size_t>(mode)]; }

} // namespace

const char* const ModeNames[6] = {"am", "nfm", "wfm", "usb", "lsb", "cw"};

ModeChoice ModeWithBandwidth(Mode mode) { return {mode, RowOf(mode).bandwidthHz}; }

ModeChoice ModeForBand(float mhz) {
    // Short wave and below, and the air band, are AM; the broadcast band is wide FM; the
    // rest of what a scanner hears is narrow FM.
    if (mhz < 30.0f) return ModeWithBandwidth(Mode::AM);
    if (mhz >= 87.5f && mhz < 108.0f) return ModeWithBandwidth(Mode::WFM);
    if (mhz >= 108.0f && mhz <= 137.0f) return ModeWithBandwidth(Mode::AM);
    return ModeWithBandwidth(Mode::NFM);
}

std::optional<Mode> ModeNamed(std::string_view name) {
    for (const auto& row : Modes)
        if (name == row.option) return row.mode;
    return std::nullopt;
}

const char* GqrxModulation(Mode mode) { return RowOf(mode).gqrx; }
const char* ChirpMode(Mode mode) { return RowOf(mode).chirp; }
int SdrppMode(Mode mode) { return RowOf(mode).sdrpp; }

} // namespace talvinor
