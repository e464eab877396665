// PRNREPORT: one list of the frequency table, condensed or expanded, to the printer or to
// KELVLIST.TXT.
#include <string_view>

#include "context/notices.hpp"
#include "context/services.hpp"
#include "tables/frequency_table.hpp"
#include "print/every_group.hpp"
#include "print/print.hpp"
#include "print/report.hpp"
#include "query/query.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::print {

namespace {

constexpr const char* kListFile = "KELVLIST.TXT";
constexpr int kFirstRow = 10;
constexpr int kLastRow = 60;
// What a list file may take per record, as the free-space test reckons it.
constexpr double kBytesPerRecord = 250;
// After each record the list waits this long for Esc.
constexpr double kKeyWait = 0.3;

// Asks until the answer is one of `letters` (capitals only); the low tone for any other.
char ask_letter(ctx::App& app, std::string_view question, std::string_view letters) {
  for (;;) {
    const std::string answer = ctx::ask(app, question, 1, 9, "new_hold");
    if (!answer.empty() && letters.find(answer[0]) != std::string_view::npos) return answer[0];
    app.sound.tone(200, 3);
  }
}

// Until the printer is ready: the low tone and a notice that waits for a key. False when
// that key is Esc.
bool printer_switched_on(ctx::App& app) {
  while (!app.printer.ready()) {
    app.sound.tone(200, 3);
    ctx::timed_notice(app, "Turn Printer On And Press Any Key...", 9, "message", 0);
    if (app.keyboard.last_key() == rt::key::kEsc) return false;
  }
  return true;
}

std::string_view stored(const rt::WorkArea& area, std::string_view field) {
  return area.raw(data::frequency_field(area, field));
}

void condensed_line(ctx::App& app, const rt::WorkArea& area, int row) {
  const std::string_view agency = stored(area, "AGENCY_NAM");
  const std::string_view frequency = stored(area, "FREQUENCY");
  app.printer.say(row, 5, area.deleted() ? "* " + std::string(agency) : std::string(agency));
  // A left-aligned frequency ends in column 45, as a right-aligned one does.
  app.printer.say(row, 36, std::string(10 - rt::rtrim(frequency).size(), ' ') + std::string(frequency));
  app.printer.say(row, 52, stored(area, "CITY"));
}

void expanded_block(ctx::App& app, const rt::WorkArea& area, int row) {
  struct Line {
    const char* left_label;
    const char* left_field;
    const char* right_label;
    const char* right_field;
  };
  static constexpr Line kLines[] = {
      {"Agency Name : ", "AGENCY_NAM", "City : ", "CITY"},
      {"County : ", "COUNTY", "State : ", "STATE"},
      {"Group : ", "GROUP", "Freq. No. : ", "FREQ_NUM"},
      {"Frequency : ", "FREQUENCY", "Tone : ", "TONES"},
      {"Channel : ", "POSITION", "Callsign : ", "CALLSIGN"},
  };
  for (const Line& line : kLines) {
    app.printer.say(row, 5, line.left_label + std::string(stored(area, line.left_field)));
    app.printer.say(row, 49, line.right_label + std::string(stored(area, line.right_field)));
    ++row;
  }
}

// The record on `row`; the row the next one begins on.
int write_record(ctx::App& app, const rt::WorkArea& area, int row) {
  if (app.g.longform == "E") {
    expanded_block(app, area, row);
    return row + 6;
  }
  condensed_line(app, area, row);
  return row + 1;
}

// The records from the current one under the headings of as many pages as they take;
// true when they ran out, false when the list was stopped.
bool write_records(ctx::App& app, const std::string& title, bool tagged, bool to_printer) {
  rt::WorkArea& area = app.areas.area('A');
  const std::size_t print = data::frequency_field(area, "PRINT");
  int page = 1;
  int row = kFirstRow;
  FORMHEAD(app, title, page);
  for (;;) {
    if (area.eof()) return true;
    if (to_printer && !app.printer.ready()) return false;
    if (tagged && !area.logical(print)) {
      area.skip();
      continue;
    }
    if (app.g.prnquery) {
      query::QUERYPRN(app);
      if (area.eof()) return true;
    }
    // A page is begun only for a record to go on it.
    if (row > kLastRow) {
      app.printer.eject();
      row = kFirstRow;
      FORMHEAD(app, title, ++page);
    }
    row = write_record(app, area, row);
    if (app.keyboard.inkey(kKeyWait) == rt::key::kEsc) return false;
    area.skip();
  }
}

}  // namespace

bool print_report(ctx::App& app, const std::string& title, bool tagged) {
  ctx::Globals& g = app.g;
  g.longform = std::string(1, ask_letter(app, "Press (C) For A Condensed List or (E) For An Expanded List :", "CE"));
  const char destination = ask_letter(app, "Press (P) To Print, (D) To Disk, or (Q) To Quit :", "PDQ");
  if (destination == 'Q') return false;
  rt::WorkArea& area = app.areas.area('A');
  if (destination == 'D') {
    if (double(app.files.disk_space(0)) < kBytesPerRecord * double(area.reccount())) {
      ctx::DISKFULL(app);
      return false;
    }
    app.printer.redirect_to(app.files.host_path(kListFile));
  }
  // The caller stood on the first record of its list, which without the group filter is
  // the first record of the order.
  const EveryGroup every_group(app);
  if (destination == 'P' && !printer_switched_on(app)) return false;
  ctx::notice(app, "Preparing Report... One Moment Please.", 9, "message");
  const bool complete = write_records(app, title, tagged, destination == 'P');
  app.printer.eject();
  app.printer.end_job();
  if (destination == 'D') app.printer.end_redirect();
  return complete;
}

void PRNREPORT(ctx::App& app, const std::string& title) { print_report(app, title, false); }

}  // namespace kelv::print
