/*
 * Writes one query condition as filter text, enclosing the value in a quote character it does not
 * contain, and tells which values leave no such character.
 */
#include "query/condition_text.hpp"

#include "query/query_choices.hpp"

namespace kelv::query {

bool refused_value(std::string_view value) {
  return value.find('\'') != std::string_view::npos && value.find('"') != std::string_view::npos;
}

std::string condition_text(std::string_view field, std::string_view op, std::string_view value,
                           std::string_view connector) {
  std::string text;
  // O'Hare comes out as "O'Hare". Nothing is checked here, so a value holding both quotes must be
  // stopped by refused_value beforehand.
  const char quote = value.find('\'') == std::string_view::npos ? '\'' : '"';
  const std::string quoted = quote + std::string(value) + quote;
  if (op == kContains) text.append("(").append(quoted).append(op).append(field).append(")");
  else text.append(field).append(op).append(quoted);
  return text.append(connector);
}

}  // namespace kelv::query
