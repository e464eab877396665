#pragma once
// A channel's programming columns from Duplex to Power, between a record and a CSV row.
// A record without settings of its own goes out from its TONES (a CTCSS tone: "TSQL"
// with the tone twice; a DCS code: "DTCS" with the code twice) and its band's mode
// (radio_modes.hpp); the rest at the CSV's defaults (Duplex "", Offset 0, TStep 5.00,
// Power 50W). A row coming in sets TONES from its tone (Tone: rToneFreq; TSQL, TSQL-R:
// cToneFreq; DTCS, DTCS-R: "D" and DtcsCode) and keeps what differs from that as the
// record's settings. Settings made for other TONES (the user changed them since) give
// way to the TONES as they are.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tables/channel_settings.hpp"

namespace kelv::data {

// The columns in the order the CSV has them, and their place in ChannelSettings (all
// filled: offset as short MHz, tones with one decimal, codes with three digits).
struct ChirpColumn {
  const char* name;
  std::string ChannelSettings::*member;
};
extern const ChirpColumn kChirpSettingColumns[13];

// The columns of a record without settings of its own, from its TONES and band.
ChannelSettings chirp_base_columns(std::string_view tones, std::int64_t hz);
// The columns a record goes out with (`base`: its base columns).
ChannelSettings chirp_columns_of(std::string_view tones, const ChannelSettings& base, const ChannelSettings& settings);
inline ChannelSettings chirp_columns_of(std::string_view tones, std::int64_t hz, const ChannelSettings& settings) {
  return chirp_columns_of(tones, chirp_base_columns(tones, hz), settings);
}

// Base columns made once for each TONES and band met (records share a few).
class ChirpBaseColumns {
 public:
  const ChannelSettings& of(std::string_view tones, std::int64_t hz);

 private:
  static constexpr std::size_t kMost = 4096;
  std::unordered_map<std::string, ChannelSettings> made_;  // nodes stay where they are
  std::string key_, last_tones_, last_mode_;
  const ChannelSettings* last_ = nullptr;
};

// A row's value of `column` as kept (empty: the column's default); nothing when the CSV
// does not take it.
std::optional<std::string> chirp_value(const ChirpColumn& column, std::string_view text, std::int64_t hz);

// The TONES a row's columns give, and the settings the record keeps beside them.
std::string tones_of_chirp(const ChannelSettings& columns);
ChannelSettings chirp_settings_kept(const ChannelSettings& columns, const ChannelSettings& base);

}  // namespace kelv::data
