/*
 * Turns a channel's settings into bracketed words at the head of a note and reads them back.
 * Writing goes through settings_text, which puts the words in one fixed order, and note_text,
 * which joins them to the free text. Reading goes through split_note, which hands the bracket word
 * by word to read_word and takes the words in any order, but only if all of them are understood.
 * The word tables serve both read_word and the is_chirp checks, so a value added to one is
 * accepted in notes and in columns alike.
 */
#include "tables/channel_settings.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

// No word stands in two of these tables, so a bare word tells by itself which setting it is. The
// array sizes must match the lists: a size too large would leave empty entries, and an empty word
// would then be found.
constexpr std::array<std::string_view, 23> kModes = {
    "WFM", "FM",  "NFM", "AM",   "NAM", "DV",    "USB", "LSB",  "CW",  "RTTY", "DIG", "PKT",
    "NCW", "NCWR", "CWR", "P25", "Auto", "RTTYR", "FSK", "FSKR", "DMR", "DN",   "NXDN"};
constexpr std::array<std::string_view, 6> kToneModes = {"Tone", "TSQL", "DTCS", "DTCS-R", "TSQL-R", "Cross"};
constexpr std::array<std::string_view, 8> kCrossModes = {"Tone->Tone", "DTCS->",    "->DTCS", "Tone->DTCS",
                                                         "DTCS->Tone", "->Tone",    "DTCS->DTCS", "Tone->"};
constexpr std::array<std::string_view, 4> kDuplexes = {"+", "-", "split", "off"};
constexpr std::array<std::string_view, 4> kPolarities = {"NN", "NR", "RN", "RR"};
constexpr std::array<std::string_view, 2> kSkips = {"S", "P"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& set, std::string_view value) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

// Digits with at most one point: "88.5" passes, while a sign, an exponent or a lone point does
// not.
bool number_text(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789.") == std::string_view::npos &&
         std::count(s.begin(), s.end(), '.') <= 1 && s != ".";
}

bool power_text(std::string_view s) { return s.size() > 1 && s.back() == 'W' && number_text(s.substr(0, s.size() - 1)); }

// The blank would end the word and "]" the bracket; "%" is encoded too, so that a text holding
// "%20" itself comes back unchanged (as "%2520" in between).
std::string encoded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ') out += "%20";
    else if (c == '%') out += "%25";
    else if (c == ']') out += "%5D";
    else out += c;
  }
  return out;
}

std::optional<std::string> decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Near the end of the text this is shorter than two characters and matches no code, so a
    // cut-off "%2" fails like an unknown code.
    const std::string_view code = text.substr(i + 1, 2);
    if (code == "20") out += ' ';
    else if (code == "25") out += '%';
    else if (code == "5D") out += ']';
    else return std::nullopt;
    i += 2;
  }
  return out;
}

// The settings word by word, in one fixed order.
struct Prefixed {
  const char* prefix;
  std::string ChannelSettings::*member;
};
// Read only by read_word; settings_text spells these prefixes out itself, so a new one goes in
// both places. A number must follow the prefix, which keeps "rd023" from passing as an "r" word.
constexpr Prefixed kPrefixed[] = {{"o", &ChannelSettings::offset}, {"rd", &ChannelSettings::rx_dtcs},
                                  {"r", &ChannelSettings::rtone},  {"c", &ChannelSettings::ctone},
                                  {"d", &ChannelSettings::dtcs},   {"s", &ChannelSettings::step}};
constexpr Prefixed kKeyed[] = {{"q=", &ChannelSettings::modulation},
                               {"sdr=", &ChannelSettings::sdr_mode},
                               {"bw=", &ChannelSettings::bandwidth}};

// Puts one word into s; false for an unknown word or a setting given twice.
bool read_word(std::string_view word, ChannelSettings& s) {
  auto set_once = [](std::string& member, std::string_view value) {
    // The values that reach this point are not empty, so an empty member means not set yet; "FM
    // AM" therefore fails at its second word.
    if (!member.empty()) return false;
    member = std::string(value);
    return true;
  };
  if (among(kDuplexes, word)) return set_once(s.duplex, word);
  if (among(kToneModes, word)) return set_once(s.tone_mode, word);
  if (among(kCrossModes, word)) return set_once(s.cross_mode, word);
  if (among(kModes, word)) return set_once(s.mode, word);
  if (among(kPolarities, word)) return set_once(s.polarity, word);
  if (among(kSkips, word)) return set_once(s.skip, word);
  if (power_text(word)) return set_once(s.power, word);
  // Tags may repeat and keep their order, unlike the other settings.
  if (word.starts_with("tag=")) {
    const std::optional<std::string> tag = decoded(word.substr(4));
    if (!tag || tag->empty()) return false;
    s.tags.push_back(*tag);
    return true;
  }
  for (const Prefixed& k : kKeyed)
    if (word.starts_with(k.prefix)) {
      const std::optional<std::string> value = decoded(word.substr(std::string_view(k.prefix).size()));
      return value && !value->empty() && set_once(s.*k.member, *value);
    }
  for (const Prefixed& p : kPrefixed)
    if (word.starts_with(p.prefix) && number_text(word.substr(std::string_view(p.prefix).size())))
      return set_once(s.*p.member, word.substr(std::string_view(p.prefix).size()));
  return false;
}

}  // namespace

// A new setting must join this list: without it, a channel with only that setting would count as
// having none, and chirp_columns_of would return the base unchanged.
bool ChannelSettings::empty() const {
  for (const std::string* m : {&duplex, &offset, &tone_mode, &rtone, &ctone, &dtcs, &rx_dtcs, &polarity, &cross_mode,
                               &mode, &step, &skip, &power, &modulation, &sdr_mode, &bandwidth})
    if (!m->empty()) return false;
  return tags.empty();
}

// Duplex "+", offset "0.6" and mode "NFM" give "[+ o0.6 NFM]". Only the keyed values and the tags
// are encoded; the others are written as they stand.
std::string settings_text(const ChannelSettings& s) {
  std::vector<std::string> words;
  auto bare = [&](const std::string& value) {
    if (!value.empty()) words.push_back(value);
  };
  auto prefixed = [&](const char* prefix, const std::string& value) {
    if (!value.empty()) words.push_back(prefix + value);
  };
  bare(s.duplex);
  prefixed("o", s.offset);
  bare(s.tone_mode);
  prefixed("r", s.rtone);
  prefixed("c", s.ctone);
  prefixed("d", s.dtcs);
  prefixed("rd", s.rx_dtcs);
  bare(s.polarity);
  bare(s.cross_mode);
  bare(s.mode);
  prefixed("s", s.step);
  bare(s.skip);
  bare(s.power);
  for (const Prefixed& k : kKeyed) prefixed(k.prefix, encoded(s.*k.member));
  for (const std::string& tag : s.tags) words.push_back("tag=" + encoded(tag));
  if (words.empty()) return {};
  std::string out = "[";
  for (const std::string& w : words) out += (out.size() > 1 ? " " : "") + w;
  return out + "]";
}

Note split_note(std::string_view note) {
  const std::string_view text = rt::trim_view(note);
  const std::size_t close = text.find(']');
  if (text.starts_with('[') && close != std::string_view::npos) {
    ChannelSettings settings;
    bool all = true;
    // An empty bracket skips the loop and counts as settings with none set. A doubled blank yields
    // an empty word, which read_word refuses, so the whole note becomes free text.
    for (std::string_view rest = text.substr(1, close - 1); all && !rest.empty();) {
      const std::size_t blank = rest.find(' ');
      all = read_word(rest.substr(0, blank), settings);
      // Without this test, npos + 1 would wrap to 0 and the last word would be read again.
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    if (all) return {std::move(settings), rt::alltrim(text.substr(close + 1))};
  }
  // Words read before the one that failed are dropped with the local settings, so the bracket
  // stays whole in the text.
  return {{}, std::string(text)};
}

std::string note_text(const Note& note) {
  // Free text "[FM] club" would lose its bracket when split, so it is kept as "[] [FM] club";
  // "[closed] club" splits to itself and needs nothing. After real settings no such care is
  // needed, since split_note looks at the first bracket only.
  std::string settings = settings_text(note.settings);
  // A text that would read as settings is kept apart by an empty bracket.
  if (settings.empty() && note.text.starts_with('[') && split_note(note.text).text != rt::trim_view(note.text))
    settings = "[]";
  if (settings.empty() || note.text.empty()) return settings + note.text;
  return settings + " " + note.text;
}

// Duplex, tone mode and skip also pass when empty, as an empty column is a value there. For the
// others chirp_value deals with an empty text before it asks.
bool is_chirp_mode(std::string_view v) { return among(kModes, v); }
bool is_chirp_tone_mode(std::string_view v) { return v.empty() || among(kToneModes, v); }
bool is_chirp_cross_mode(std::string_view v) { return among(kCrossModes, v); }
bool is_chirp_duplex(std::string_view v) { return v.empty() || among(kDuplexes, v); }
bool is_chirp_polarity(std::string_view v) { return among(kPolarities, v); }
bool is_chirp_skip(std::string_view v) { return v.empty() || among(kSkips, v); }

}  // namespace kelv::data
