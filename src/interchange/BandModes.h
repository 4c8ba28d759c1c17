#pragma once
// The mode and bandwidth a receiver needs for an entry, which the list does not store: chosen
// by band from one table, or one mode for every entry when the user names it.

#include <optional>
#include <string_view>

namespace talvinor {

enum class Mode { AM, NFM, WFM, USB, LSB, CW };

struct ModeChoice {
    Mode mode;
    int bandwidthHz;
};

ModeChoice ModeForBand(float mhz);
ModeChoice ModeWithBandwidth(Mode mode); // the usual bandwidth of the mode

// The names the command line takes: am, nfm, wfm, usb, lsb, cw.
std::optional<Mode> ModeNamed(std::string_view name);
extern const char* const ModeNames[6];

const char* GqrxModulation(Mode mode); // "AM", "Narrow FM", "WFM (stereo)", ...
const char* ChirpMode(Mode mode);      // "AM", "NFM", "WFM", ...
int SdrppMode(Mode mode);              // 0 NFM, 1 WFM, 2 AM, 4 USB, 5 CW, 6 LSB

} // namespace talvinor
