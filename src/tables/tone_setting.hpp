#pragma once
// The TONES field read as a squelch setting: a CTCSS tone ("127.3", "PL 127.3") or a DCS
// code ("D023", "DCS 023"); any other text is no setting the radios know.

#include <string>
#include <string_view>

namespace kelv::data {

struct ToneSetting {
  enum class Kind { None, Ctcss, Dcs, Other };
  Kind kind = Kind::None;
  std::string value;  // "127.3", "023", or the text as it stands for Other
};

ToneSetting parse_tones(std::string_view tones);

// The TONES text of a setting: "127.3", "D023", the other text, or "".
std::string tones_text(const ToneSetting& setting);

}  // namespace kelv::data
