#pragma once
// A text, a number or a logical, as a procedure passes it where any of the three may
// stand: the toolkit's optional arguments and the display library's calls. Unlike Value
// it has no undefined or date case; a parameter not passed is simply absent.

#include <string>
#include <variant>

namespace kelv::rt {

using Arg = std::variant<std::string, double, bool>;

}  // namespace kelv::rt
