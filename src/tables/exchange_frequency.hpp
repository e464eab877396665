#pragma once
// Frequencies between the table's text of MHz and the exchange formats, counted in whole
// Hz so that no rounding of binary fractions creeps in on the way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelv::data {

// A decimal number of MHz ("154.19", " 462.5625 ", "146") in Hz, rounded to the Hz;
// nothing when the text is no such number or not above zero.
std::optional<std::int64_t> hz_of_mhz_text(std::string_view mhz);
// The same, zero allowed (an offset).
std::optional<std::int64_t> hz_of_decimal_mhz(std::string_view mhz);
// A whole number of Hz ("156800000") in Hz; nothing when it is none or not above zero.
std::optional<std::int64_t> hz_of_hz_text(std::string_view hz);
// Hz as MHz with six decimals ("154.190000").
std::string mhz_text(std::int64_t hz);
void append_mhz_text(std::string& out, std::int64_t hz);
// Hz as the frequency field's text: MHz with at least three decimals ("154.190",
// "462.5625").
std::string frequency_text(std::int64_t hz);
// Hz as a plain number of MHz, trailing zeros left out ("0.6", "146.52", "5").
std::string short_mhz_text(std::int64_t hz);

}  // namespace kelv::data
