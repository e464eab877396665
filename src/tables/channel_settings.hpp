#pragma once
// What the radio programs know of a channel beyond our fields: the programming CSV's
// columns from Duplex to Power, and a receiver's modulation, bandwidth and further tags.
// Each is kept only where it differs from what the record gives by itself (its TONES
// and its band), as compact words inside square brackets at the start of DOORCOMM or of
// the comment file:
//   "[+ o0.6 Tone c88.5 NFM 5.0W] the comment"
// An empty text means "as the record gives it". Written words, one per setting:
//   duplex      "+", "-", "split", "off"          offset     "o" and MHz ("o0.6")
//   tone mode   "Tone", "TSQL", "DTCS", "DTCS-R", "TSQL-R", "Cross"
//   tones       "r" and "c" with the tone ("r100.0"); DCS codes "d" and "rd" ("d023")
//   polarity    "NN", "NR", "RN", "RR"            cross mode "Tone->DTCS" ...
//   mode        "NFM", "AM", ... (the CSV's modes) tuning step "s" and kHz ("s12.50")
//   skip        "S", "P"                           power      "5.0W", "50W"
//   receiver    "q=" modulation, "sdr=" mode number, "bw=" bandwidth in Hz, "tag=" a
//               further tag; blanks, "%" and "]" in them as "%20", "%25", "%5D"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelv::data {

struct ChannelSettings {
  std::string duplex, offset, tone_mode, rtone, ctone, dtcs, rx_dtcs, polarity, cross_mode, mode, step, skip,
      power;
  std::string modulation, sdr_mode, bandwidth;
  std::vector<std::string> tags;

  bool empty() const;
  bool operator==(const ChannelSettings&) const = default;
};

// "[words]", or "" when nothing is set.
std::string settings_text(const ChannelSettings& settings);

// A note as it is kept: settings in brackets, then free text.
struct Note {
  ChannelSettings settings;
  std::string text;
};
// Splits a kept note; a bracket that does not hold settings words is free text ("[]"
// holds none and keeps a text that starts with a bracket apart).
Note split_note(std::string_view note);
// The kept form of a note: its settings text, a blank, its free text.
std::string note_text(const Note& note);

// The CSV's sets of values, for reading and checking.
bool is_chirp_mode(std::string_view mode);
bool is_chirp_tone_mode(std::string_view tone_mode);
bool is_chirp_cross_mode(std::string_view cross_mode);
bool is_chirp_duplex(std::string_view duplex);
bool is_chirp_polarity(std::string_view polarity);
bool is_chirp_skip(std::string_view skip);

}  // namespace kelv::data
