/*
 * Screens a query value and writes one condition as filter text; condition_text makes no check
 * itself, so the caller asks refused_value first.
 */
#include "query/condition_text.hpp"

#include "query/query_choices.hpp"
#include "runtime/fs/dos_name.hpp"

namespace kelv::query {

bool refused_value(std::string_view value) {
  if (value.find_first_of("'=<>$") != std::string_view::npos) return true;
  // Letters inside a word count too: "Portland" is refused.
  const std::string upper = rt::dos_upper(std::string(value));
  return upper.find("AND") != std::string::npos || upper.find("OR") != std::string::npos;
}

std::string condition_text(std::string_view field, std::string_view op, std::string_view value,
                           std::string_view connector) {
  std::string text;
  const std::string quoted = "'" + std::string(value) + "'";
  // "Fire" in agency_nam gives ('Fire' $ agency_nam).
  if (op == kContains) text.append("(").append(quoted).append(op).append(field).append(")");
  else text.append(field).append(op).append(quoted);
  return text.append(connector);
}

}  // namespace kelv::query
