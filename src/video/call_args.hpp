#pragma once
// The run time's argument and result services as the display library sees them: the
// values a procedure passed (text, number or logical), and the result a function sets.

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "runtime/value/arg.hpp"

namespace kelv::video {

using Args = std::vector<rt::Arg>;

// No result set: the caller gets the run time's empty value.
struct Empty {
  bool operator==(const Empty&) const = default;
};
using Result = std::variant<Empty, long, std::string, bool>;

inline bool is_text(const Args& a, std::size_t i) {
  return i < a.size() && std::holds_alternative<std::string>(a[i]);
}
inline bool is_number(const Args& a, std::size_t i) {
  return i < a.size() && std::holds_alternative<double>(a[i]);
}
// Argument i as text; call only when is_text(a, i).
inline const std::string& text_arg(const Args& a, std::size_t i) { return std::get<std::string>(a[i]); }
// Argument i as a 16-bit integer: the whole part, cut to its low 16 bits; call only when
// is_number(a, i).
// Numbers beyond any integer (and NaN) read as 0.
inline std::int16_t int_arg(const Args& a, std::size_t i) {
  const double whole = std::trunc(std::get<double>(a[i]));
  if (!(std::fabs(whole) < 9.0e18)) return 0;
  return static_cast<std::int16_t>(static_cast<long long>(whole));
}

// The numbers the display functions give for bad calls.
constexpr long kWrongArgumentCount = -90;
constexpr long kWrongArgumentType = -93;

}  // namespace kelv::video
