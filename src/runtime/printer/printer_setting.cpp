/*
 * Chooses the kind from the first character left after trimming and fills the one field that kind
 * uses, device or command.
 */
#include "runtime/printer/printer_setting.hpp"

#include "runtime/value/trim.hpp"

namespace kelv::rt {

PrinterSetting PrinterSetting::parse(std::string_view text) {
  PrinterSetting setting;
  const std::string_view trimmed = trim_view(text);
  if (trimmed.empty()) return setting;
  if (trimmed.front() != '|') {
    setting.kind = Kind::Device;
    setting.device = std::string(trimmed);
    return setting;
  }
  std::string_view rest = trimmed.substr(1);
  // Runs of blanks separate words, so "|spool -x  a" gives spool, -x and a. Quotes mean nothing
  // here: a quoted argument with a blank inside becomes two words.
  while (!rest.empty()) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = rest.find(' ');
    setting.command.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  if (!setting.command.empty()) setting.kind = Kind::Command;
  return setting;
}

PrinterSetting PrinterSetting::from_environment(const Environment& env) { return parse(env.get("KELV_PRINTER")); }

}  // namespace kelv::rt
