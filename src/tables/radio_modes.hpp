#pragma once
// The modes of the radio programs side by side: the programming CSV's mode a frequency's
// band gives when nothing else says (one small table), and for each such mode the
// receivers' modulation (bookmarks) and mode number (JSON bookmarks) with their usual
// bandwidths, and back.
//   band                       mode
//   below 30 MHz               AM    (short wave broadcast, CB)
//   88 to 108 MHz              WFM   (FM broadcast)
//   108 to 137 MHz             AM    (air band)
//   elsewhere                  FM

#include <cstdint>
#include <string>
#include <string_view>

namespace kelv::data {

std::string band_mode(std::int64_t hz);

// The receiver bookmarks' modulation for a CSV mode ("Narrow FM" for FM), and the
// bandwidth in Hz the receiver gives that modulation.
std::string gqrx_modulation(std::string_view mode);
std::int64_t gqrx_bandwidth(std::string_view modulation);
// The CSV mode a modulation stands for; "" for one without ("Raw I/Q").
std::string mode_of_gqrx(std::string_view modulation);

// The JSON bookmarks' mode number (0 NFM, 1 WFM, 2 AM, 3 DSB, 4 USB, 5 CW, 6 LSB, 7 RAW)
// for a CSV mode, its default bandwidth, and the CSV mode a number stands for ("" for
// DSB and RAW, which have none).
int sdrpp_mode(std::string_view mode);
std::int64_t sdrpp_bandwidth(int sdr_mode);
std::string mode_of_sdrpp(int sdr_mode);

}  // namespace kelv::data
