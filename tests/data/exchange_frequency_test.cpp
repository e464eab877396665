// MHz texts read into whole Hz, as every export and import reads each record's frequency.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tables/exchange_frequency.hpp"

namespace kelv::data {
namespace {

// Up to seven digits may stand before the point, so 1234567.1 reads and 12345678 does not.
// Decimals past the sixth round to the nearest Hz: 145.0000004 drops 0.4 Hz, 145.0000005 goes up
// to 145000001. A stray character after those decimals still refuses the text.
TEST(ExchangeFrequency, DecimalMhzReadsToTheHzOrNothing) {
  const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
      {"154.19", 154190000},       {" 462.5625  ", 462562500}, {"146", 146000000},
      {"146.", 146000000},         {".5", 500000},             {"0", 0},
      {"1234567.1", 1234567100000}, {"12345678", std::nullopt}, {"145.0000004", 145000000},
      {"145.0000005", 145000001},  {"145.00000049", 145000000}, {"145.1234569999", 145123457},
      {"", std::nullopt},          {"   ", std::nullopt},       {".", std::nullopt},
      {"1.2.3", std::nullopt},     {"-146.5", std::nullopt},    {"146,5", std::nullopt},
      {"14 6.5", std::nullopt},    {"146.5x", std::nullopt},    {"146.1234567a", std::nullopt}};
  for (const auto& [text, hz] : cases) EXPECT_EQ(hz_of_decimal_mhz(text), hz) << '"' << text << '"';
  // Zero is a readable number above but no frequency here. Half a hertz rounds up to 1 and so
  // passes.
  EXPECT_EQ(hz_of_mhz_text("0.000"), std::nullopt) << "a frequency is above zero";
  EXPECT_EQ(hz_of_mhz_text("0.0000005"), 1);
}

}  // namespace
}  // namespace kelv::data
