/*
 * Works out the radio CSV's columns for a channel and finds which of them a record must keep. The
 * base columns follow from TONES and the frequency alone; chirp_columns_of lays the kept settings
 * over them, and chirp_settings_kept goes the other way, keeping the columns that differ from the
 * base. Columns are compared as text, so chirp_value first brings a value from outside into one
 * spelling. TONES has the last word on the squelch: kept tone columns that disagree with it are
 * passed over.
 */
#include "tables/chirp_channel.hpp"

#include <charconv>
#include <cstdio>

#include "tables/exchange_frequency.hpp"
#include "tables/radio_modes.hpp"
#include "tables/tone_setting.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

using CS = ChannelSettings;

// The loops below go by this table, so the receiver's settings and the tags, which have no column
// here, are neither laid over a base nor kept from one.
const ChirpColumn kChirpSettingColumns[13] = {
    {"Duplex", &CS::duplex},       {"Offset", &CS::offset},      {"Tone", &CS::tone_mode},
    {"rToneFreq", &CS::rtone},     {"cToneFreq", &CS::ctone},    {"DtcsCode", &CS::dtcs},
    {"DtcsPolarity", &CS::polarity}, {"RxDtcsCode", &CS::rx_dtcs}, {"CrossMode", &CS::cross_mode},
    {"Mode", &CS::mode},           {"TStep", &CS::step},         {"Skip", &CS::skip},
    {"Power", &CS::power}};

namespace {

// The columns that set the squelch, which TONES speaks for.
constexpr std::string CS::*kToneMembers[] = {&CS::tone_mode, &CS::rtone,    &CS::ctone,     &CS::dtcs,
                                             &CS::rx_dtcs,   &CS::polarity, &CS::cross_mode};

bool is_tone_member(std::string CS::*member) {
  for (auto m : kToneMembers)
    if (m == member) return true;
  return false;
}

}  // namespace

// Duplex, skip and, without a known tone, tone mode stay empty. The tone, code, step and power
// defaults are spelled as chirp_value prints them; a step read as "5" becomes "5.00" and so equals
// the base.
ChannelSettings chirp_base_columns(std::string_view tones, std::int64_t hz) {
  ChannelSettings c;
  c.offset = "0";
  c.rtone = c.ctone = "88.5";
  c.dtcs = c.rx_dtcs = "023";
  c.polarity = "NN";
  c.cross_mode = "Tone->Tone";
  c.mode = band_mode(hz);
  c.step = "5.00";
  c.power = "50W";
  if (tones.empty()) return c;
  const ToneSetting tone = parse_tones(tones);
  if (tone.kind == ToneSetting::Kind::Ctcss) {
    c.tone_mode = "TSQL";
    c.rtone = c.ctone = tone.value;
  } else if (tone.kind == ToneSetting::Kind::Dcs) {
    c.tone_mode = "DTCS";
    c.dtcs = c.rx_dtcs = tone.value;
  }
  return c;
}

// The frequency counts only through its band mode, so channels with the same TONES and mode share
// one entry. The reference points into the cache, which a later call may empty; copy the columns
// to hold them longer.
const ChannelSettings& ChirpBaseColumns::of(std::string_view tones, std::int64_t hz) {
  const std::string mode = band_mode(hz);
  // Records side by side mostly share both.
  if (last_ && tones == last_tones_ && mode == last_mode_) return *last_;
  key_.assign(tones);
  key_ += '|';
  key_ += mode;
  auto found = made_.find(key_);
  if (found == made_.end()) {
    // The last entry goes with the rest, so last_ is cleared at once; if making the new entry
    // throws, no pointer to a destroyed one remains.
    if (made_.size() >= kMost) made_.clear(), last_ = nullptr;
    found = made_.emplace(key_, chirp_base_columns(tones, hz)).first;
  }
  last_tones_.assign(tones);
  last_mode_ = mode;
  last_ = &found->second;
  return found->second;
}

namespace {

// The whole text must be a number, so "88.5Hz" gives nothing. A minus sign and an exponent are
// accepted here, which leaves the range to the callers.
std::optional<double> number(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string printed(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A DCS code as the CSV reads it: a number whose digits are octal.
std::optional<std::string> dcs_code(std::string_view text) {
  // Four digits leave room for a leading zero: "0023" and "23" both become "023", while "1023" is
  // over 777 and is refused.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("01234567") != std::string_view::npos)
    return std::nullopt;
  int code = 0;
  for (const char c : text) code = code * 10 + (c - '0');
  if (code > 777) return std::nullopt;
  char out[12];  // room for any int, which the compiler cannot rule out
  std::snprintf(out, sizeof out, "%03d", code);
  return out;
}

// Power as the CSV reads it ("5", "5W", "12.5 w") and writes it back ("5.0W", "12W").
std::optional<std::string> power(std::string_view text) {
  std::string_view n = rt::trim_view(text);
  if (n.ends_with('W') || n.ends_with('w')) n = rt::trim_view(n.substr(0, n.size() - 1));
  // from_chars would also take "1e3", "inf" or "nan"; this lets only digits and points through to
  // it.
  if (n.empty() || n.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  const std::optional<double> watts = number(n);
  if (!watts || *watts <= 0) return std::nullopt;
  // From 10 W on, the fraction is cut, not rounded. Both forms end in "W" after a plain number, as
  // read_word expects of a power word.
  if (*watts >= 10) return std::to_string(static_cast<long long>(*watts)) + "W";
  return printed("%.1f", *watts) + "W";
}

}  // namespace

// Kept tone settings count only while they mean the same tone as TONES. Settings "Tone" and
// "r88.5" hold as long as TONES says 88.5; once it is changed to another tone, they give way to
// the base, while offset, mode and the other columns still apply.
ChannelSettings chirp_columns_of(std::string_view tones, const ChannelSettings& base, const ChannelSettings& settings) {
  if (settings.empty()) return base;
  auto apply = [&](bool with_tones) {
    ChannelSettings c = base;
    for (const ChirpColumn& col : kChirpSettingColumns)
      if (!(settings.*col.member).empty() && (with_tones || !is_tone_member(col.member)))
        c.*col.member = settings.*col.member;
    return c;
  };
  // The tone settings are tried on the full set of columns, because a setting equal to the base
  // was not kept and has to come from there.
  ChannelSettings with = apply(true);
  const ToneSetting tone = parse_tones(tones);
  // Parsing and writing TONES again gives it the spelling tones_of_chirp uses. For kind Other the
  // text is empty, which matches a tone mode that yields no tones, such as "Cross".
  const std::string known = tone.kind == ToneSetting::Kind::Other ? "" : tones_text(tone);
  return tones_of_chirp(with) == known ? with : apply(false);
}

// No value means the text does not suit the column; an empty string means the column was left
// empty, which is no error.
std::optional<std::string> chirp_value(const ChirpColumn& column, std::string_view raw, std::int64_t hz) {
  const std::string_view text = rt::trim_view(raw);
  const std::string CS::*m = column.member;
  if (m == &CS::duplex) return is_chirp_duplex(text) ? std::optional(std::string(text)) : std::nullopt;
  if (m == &CS::tone_mode) return is_chirp_tone_mode(text) ? std::optional(std::string(text)) : std::nullopt;
  if (m == &CS::skip) return is_chirp_skip(text) ? std::optional(std::string(text)) : std::nullopt;
  if (text.empty()) return std::string();
  if (m == &CS::offset) {
    const std::optional<std::int64_t> offset = hz_of_decimal_mhz(text);
    return offset ? std::optional(short_mhz_text(*offset)) : std::nullopt;
  }
  if (m == &CS::rtone || m == &CS::ctone) {
    // The limits themselves are refused; "88.50" comes out as "88.5".
    const std::optional<double> tone = number(text);
    return tone && *tone > 50 && *tone < 300 ? std::optional(printed("%.1f", *tone)) : std::nullopt;
  }
  if (m == &CS::dtcs || m == &CS::rx_dtcs) return dcs_code(text);
  if (m == &CS::polarity) return is_chirp_polarity(text) ? std::optional(std::string(text)) : std::nullopt;
  if (m == &CS::cross_mode) return is_chirp_cross_mode(text) ? std::optional(std::string(text)) : std::nullopt;
  if (m == &CS::mode) return is_chirp_mode(text) ? std::optional(std::string(text)) : std::nullopt;
  if (m == &CS::step) {
    const std::optional<double> step = number(text);
    return step && *step >= 0 ? std::optional(printed("%.2f", *step)) : std::nullopt;
  }
  if (m == &CS::power) return power(text);
  return std::string(text);
}

// "Tone" takes the tone from rtone and the TSQL modes from ctone; the DTCS modes use dtcs and
// leave rx_dtcs aside. "Cross" or no tone mode gives an empty text.
std::string tones_of_chirp(const ChannelSettings& c) {
  if (c.tone_mode == "Tone") return tones_text({ToneSetting::Kind::Ctcss, c.rtone});
  if (c.tone_mode == "TSQL" || c.tone_mode == "TSQL-R") return tones_text({ToneSetting::Kind::Ctcss, c.ctone});
  if (c.tone_mode == "DTCS" || c.tone_mode == "DTCS-R") return tones_text({ToneSetting::Kind::Dcs, c.dtcs});
  return {};
}

// With a base step of "5.00", a column of "12.50" is kept and one of "5.00" is not. An empty
// member in the result stands for the base's value, the way chirp_columns_of reads it.
ChannelSettings chirp_settings_kept(const ChannelSettings& columns, const ChannelSettings& base) {
  ChannelSettings kept;
  for (const ChirpColumn& col : kChirpSettingColumns)
    if (columns.*col.member != base.*col.member) kept.*col.member = columns.*col.member;
  return kept;
}

}  // namespace kelv::data
