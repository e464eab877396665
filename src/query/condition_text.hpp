#pragma once
// One condition of a query as the filter text writes it, and the values that text
// cannot carry.

#include <string>
#include <string_view>

namespace kelv::query {

// A value holding both a single and a double quote: neither quote can enclose it, so the
// filter text cannot carry it. Any other value reads as plain text inside its quotes,
// operators and AND or OR included.
bool refused_value(std::string_view value);
// field op 'value' (for CONTAINS STRING ('value' $ field)), then `connector`; the value
// in double quotes when it holds a single one. `op` keeps its blanks.
std::string condition_text(std::string_view field, std::string_view op, std::string_view value,
                           std::string_view connector = "");

}  // namespace kelv::query
