/*
 * Translates between CSV modes, receiver modulations and mode numbers by searching or indexing
 * small constant tables. Going out, modulation and number come from the same row, so they stay in
 * step. Coming back, separate tables give one mode for each modulation or number, so a round trip
 * can lose detail: DMR goes out as Narrow FM and returns as FM. Unknown input gets a fallback
 * value, not an error.
 */
#include "tables/radio_modes.hpp"

#include <array>

namespace kelv::data {

namespace {

constexpr std::int64_t kMHz = 1000000;

struct ModeRow {
  std::string_view mode, gqrx;
  int sdr;
};
// Modes without a receiver of their own (digital voice, data) are heard as narrow FM,
// the teletype modes on the sideband they use.
constexpr std::array<ModeRow, 23> kModes = {{{"WFM", "WFM (stereo)", 1}, {"FM", "Narrow FM", 0},
                                             {"NFM", "Narrow FM", 0},    {"AM", "AM", 2},
                                             {"NAM", "AM", 2},           {"DV", "Narrow FM", 0},
                                             {"USB", "USB", 4},          {"LSB", "LSB", 6},
                                             {"CW", "CW-U", 5},          {"RTTY", "USB", 4},
                                             {"DIG", "Narrow FM", 0},    {"PKT", "Narrow FM", 0},
                                             {"NCW", "CW-U", 5},         {"NCWR", "CW-L", 5},
                                             {"CWR", "CW-L", 5},         {"P25", "Narrow FM", 0},
                                             {"Auto", "Narrow FM", 0},   {"RTTYR", "LSB", 6},
                                             {"FSK", "USB", 4},          {"FSKR", "LSB", 6},
                                             {"DMR", "Narrow FM", 0},    {"DN", "Narrow FM", 0},
                                             {"NXDN", "Narrow FM", 0}}};

// The match is exact, case included. The result is never null, so callers use it unchecked.
const ModeRow* row_of(std::string_view mode) {
  for (const ModeRow& r : kModes)
    if (r.mode == mode) return &r;
  // The FM row, by its place in the table: a row inserted before it would change what unknown and
  // empty modes become.
  return &kModes[1];
}

struct Modulation {
  std::string_view name, mode;
  std::int64_t bandwidth;
};
// Bandwidths as the receiver's normal filter has them.
constexpr std::array<Modulation, 12> kModulations = {{{"Demod Off", "", 0},
                                                      {"Raw I/Q", "", 10000},
                                                      {"AM", "AM", 10000},
                                                      {"AM-Sync", "AM", 10000},
                                                      {"LSB", "LSB", 2700},
                                                      {"USB", "USB", 2700},
                                                      {"CW-L", "CWR", 500},
                                                      {"CW-U", "CW", 500},
                                                      {"Narrow FM", "FM", 10000},
                                                      {"WFM (mono)", "WFM", 160000},
                                                      {"WFM (stereo)", "WFM", 160000},
                                                      {"WFM (oirt)", "WFM", 160000}}};

// Indexed by mode number, in step with kSdrModes: number 4 gives 2800 here and USB there.
constexpr std::array<std::int64_t, 8> kSdrBandwidths = {12500, 150000, 10000, 4600, 2800, 200, 2800, 48000};
constexpr std::array<std::string_view, 8> kSdrModes = {"FM", "WFM", "AM", "", "USB", "CW", "LSB", ""};

}  // namespace

// Each band includes its lower edge and leaves out its upper one: 108000000 Hz is already AM,
// 137000000 Hz is FM.
std::string band_mode(std::int64_t hz) {
  if (hz < 30 * kMHz) return "AM";
  if (hz >= 88 * kMHz && hz < 108 * kMHz) return "WFM";
  if (hz >= 108 * kMHz && hz < 137 * kMHz) return "AM";
  return "FM";
}

std::string gqrx_modulation(std::string_view mode) { return std::string(row_of(mode)->gqrx); }

std::int64_t gqrx_bandwidth(std::string_view modulation) {
  for (const Modulation& m : kModulations)
    if (m.name == modulation) return m.bandwidth;
  // An unknown modulation gets the same width as Narrow FM.
  return 10000;
}

// An empty result means either a modulation without a mode or a name not in the table; callers
// can't tell which.
std::string mode_of_gqrx(std::string_view modulation) {
  for (const Modulation& m : kModulations)
    if (m.name == modulation) return std::string(m.mode);
  return {};
}

int sdrpp_mode(std::string_view mode) { return row_of(mode)->sdr; }

std::int64_t sdrpp_bandwidth(int sdr_mode) {
  // Numbers read from a bookmark file may lie beyond the table: 42 gives 12500, the width of
  // number 0.
  return sdr_mode >= 0 && sdr_mode < int(kSdrBandwidths.size()) ? kSdrBandwidths[std::size_t(sdr_mode)] : 12500;
}

// CW, CWR, NCW and NCWR share number 5, which comes back as CW.
std::string mode_of_sdrpp(int sdr_mode) {
  return sdr_mode >= 0 && sdr_mode < int(kSdrModes.size()) ? std::string(kSdrModes[std::size_t(sdr_mode)]) : "";
}

}  // namespace kelv::data
