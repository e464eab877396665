// FORMHEAD: the heading of one page of a list.
#include "print/print.hpp"

namespace kelv::print {

void FORMHEAD(ctx::App& app, const std::string& title, int page) {
  rt::Printer& printer = app.printer;
  const std::string heading = "Kelvara! v3.5 Frequency List";
  const std::string page_text = "Page " + std::to_string(page);
  printer.say(3, 5, rt::date_text(app.clock.local_time()));
  printer.say(3, ui::Toolkit::center_column(heading), heading);
  // Right-aligned to column 74, where the rule below ends: "Page 1" has 6 characters and starts in
  // column 69.
  printer.say(3, 75 - int(page_text.size()), page_text);
  printer.say(5, (80 - int(title.size())) / 2, title);
  // These columns match condensed_line: the 10-wide frequency starts in column 36, so this
  // 9-letter title ends with it in column 45.
  if (app.g.longform == "C") {
    printer.say(7, 5, "Agency Name");
    printer.say(7, 37, "Frequency");
    printer.say(7, 52, "City");
  }
  printer.say(8, 5, std::string(70, '='));
}

}  // namespace kelv::print
