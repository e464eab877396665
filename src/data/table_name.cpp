/*
 * Decides whether a frequency table can be created now, judging the typed name in one function and
 * the working files in the other; both answer with a message to show, or an empty string when
 * nothing stands in the way.
 */
#include "data/table_name.hpp"

#include <string_view>

#include "data/frequency_file.hpp"
#include "runtime/fs/dos_name.hpp"

namespace kelv::data {

std::string refused_table_name(const std::string& name) {
  static constexpr std::string_view kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                  "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  static constexpr std::string_view kTransient[] = {"TEMP", "TEMPLATE"};
  constexpr std::string_view kNotInNames = ".\\\"/[]:|<>+=;,*?";
  // Unsigned, so that characters above 127 do not turn negative and count as blanks.
  for (const unsigned char c : name) {
    if (c == '.') return "Type The Name Without A Dot Or Extension";
    if (c <= ' ') return "A Name Cannot Hold A Blank";
    if (kNotInNames.find(char(c)) != std::string_view::npos)
      return std::string("A Name Cannot Hold The Character ") + char(c);
  }
  const std::string upper = rt::dos_upper(name);
  // The whole name must match, in either case: "con" is refused, "CONFIG" passes.
  for (const std::string_view device : kDevices)
    if (upper == device) return upper + " Is A Device, Not A File";
  for (const std::string_view transient : kTransient)
    if (upper == transient) return upper + " Is A Working File Of The Program";
  return {};
}

std::string working_file_in_use(ctx::App& app, bool through_temp_table) {
  for (const char* working : {"TEMPLATE.MDF", "TEMP.MDF"}) {
    if (names_open_table(app, working)) return std::string(working) + " Is The Database In Use";
    if (!through_temp_table) break;
  }
  return {};
}

}  // namespace kelv::data
