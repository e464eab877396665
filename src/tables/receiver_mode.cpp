/*
 * Settles a record's mode and bandwidth from its settings, with a fallback where they hold none,
 * and turns bandwidths into the text settings keep.
 */
#include "tables/receiver_mode.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "tables/radio_modes.hpp"

namespace kelv::data {

std::string mode_of(const ChannelSettings& settings, std::int64_t hz) {
  return settings.mode.empty() ? band_mode(hz) : settings.mode;
}

std::optional<std::string> bandwidth_text(double hz) {
  // Written as a negation so that NaN is refused too; the upper limit keeps the digits well within
  // the buffer.
  if (!(hz >= 0) || hz > 1e12) return std::nullopt;
  char text[32];
  if (hz == std::floor(hz)) std::snprintf(text, sizeof text, "%.0f", hz);
  else std::snprintf(text, sizeof text, "%.3f", hz);
  std::string out = text;
  // Only zeros after a point may go: 6250.500 becomes 6250.5, but 12500 keeps its own.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return out;
}

double bandwidth_of(const ChannelSettings& settings, double otherwise) {
  double hz = 0;
  const std::string& text = settings.bandwidth;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), hz);
  // The whole text must be a number: "12500 Hz" gives the fallback.
  return text.empty() || ec != std::errc() || end != text.data() + text.size() ? otherwise : hz;
}

}  // namespace kelv::data
