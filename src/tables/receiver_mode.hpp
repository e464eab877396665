#pragma once
// The mode a record is heard in: its settings' mode, else its band's (radio_modes.hpp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tables/channel_settings.hpp"

namespace kelv::data {

std::string mode_of(const ChannelSettings& settings, std::int64_t hz);

// A bandwidth as settings keep it ("12500", "6250.5"); nothing for no number above 0.
std::optional<std::string> bandwidth_text(double hz);
// The bandwidth settings keep, or `otherwise`.
double bandwidth_of(const ChannelSettings& settings, double otherwise);

}  // namespace kelv::data
