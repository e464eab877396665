/*
 * Turns the free text of a TONES field into a kind with a normalised value, and back again.
 * Parsing tries the tone readings first and the code readings second, and the first that fits
 * wins; text that fits neither is kept as Other. The helpers report a misfit as an empty view or
 * nullopt, so the attempts can simply follow one another.
 */
#include "tables/tone_setting.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

#include "runtime/fs/dos_name.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A missing prefix and a prefix with nothing after it both give an empty view, which ctcss and
// all_digits refuse.
std::string_view without_prefix(std::string_view s, std::string_view prefix) {
  if (s.substr(0, prefix.size()) != prefix) return {};
  return rt::trim_view(s.substr(prefix.size()));
}

// A CTCSS tone: a number of Hz within the tones radios take (above 50, below 300), one
// decimal.
std::optional<std::string> ctcss(std::string_view s) {
  double hz = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), hz);
  if (ec != std::errc() || end != s.data() + s.size() || hz <= 50.0 || hz >= 300.0) return std::nullopt;
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", hz);
  return std::string(text);
}

}  // namespace

ToneSetting parse_tones(std::string_view tones) {
  const std::string text = rt::dos_upper(rt::trim_view(tones));
  if (text.empty()) return {};
  // The empty prefix tries the whole text, so "88" becomes "88.0". A bare "023" reads as 23 Hz,
  // out of range, and ends as Other for want of a D.
  for (std::string_view prefix : {"PL", "CTCSS", "CTC", "T", ""}) {
    const std::string_view rest = prefix.empty() ? std::string_view(text) : without_prefix(text, prefix);
    if (const auto hz = ctcss(rest)) return {ToneSetting::Kind::Ctcss, *hz};
  }
  for (std::string_view prefix : {"DCS", "D"}) {
    std::string_view code = without_prefix(text, prefix);
    // Normal polarity may be written out; an inverted code stays text, as radios differ.
    if (code.size() == 4 && code.back() == 'N') code.remove_suffix(1);
    // DCS codes are octal, hence no 8 or 9: "D023N" gives "023", "D089" falls through to Other.
    if (code.size() == 3 && all_digits(code) && code.find_first_of("89") == std::string_view::npos)
      return {ToneSetting::Kind::Dcs, std::string(code)};
  }
  return {ToneSetting::Kind::Other, rt::alltrim(tones)};
}

std::string tones_text(const ToneSetting& setting) {
  switch (setting.kind) {
    case ToneSetting::Kind::None: return {};
    case ToneSetting::Kind::Ctcss: return setting.value;
    case ToneSetting::Kind::Dcs: return "D" + setting.value;
    case ToneSetting::Kind::Other: return setting.value;
  }
  return {};
}

}  // namespace kelv::data
