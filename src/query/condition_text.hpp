#pragma once
// One condition of a query as the filter text writes it, and the values that text
// cannot carry.

#include <string>
#include <string_view>

namespace kelv::query {

// A single quote, "=", "<", ">" or "$", or AND or OR in any case: the value would end
// the quoted text or read as an operator.
bool refused_value(std::string_view value);
// field op 'value' (for CONTAINS STRING ('value' $ field)), then `connector`. `op` keeps
// its blanks.
std::string condition_text(std::string_view field, std::string_view op, std::string_view value,
                           std::string_view connector = "");

}  // namespace kelv::query
