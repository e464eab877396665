#pragma once
// A program context with a frequency table open in work area A with its six indexes,
// the main screen's work area saved as FILL_SCRN, and the screens the user waited on.

#include <map>
#include <string>
#include <vector>

#include "data/data_fixture.hpp"
#include "data/frequency_indexes.hpp"
#include "records/records.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::test {

// A record by field name ("agency_nam" ...); VERSION is "3.50" unless given.
using Record = std::map<std::string, std::string>;

class RecordsTest : public DataFilesTest {
 protected:
  explicit RecordsTest(rt::io::FileSystem& fs = rt::io::host_file_system()) : DataFilesTest(fs) {
    app.modes.confirm = true;  // as start-up leaves it
    app.modes.wrap = true;
  }
  // Writes KELV.MDF with these records (natural order as given), opens it with its
  // indexes in order 1 and saves the work area as the main menu does.
  void open_table(const std::vector<Record>& records) {
    app.areas.area('A').close();  // a table held open is not written over
    {
      rt::WorkArea area('D');
      area.create(rt::io::host_file_system(), t.file("KELV.MDF"), data::frequency_fields());
      for (const Record& r : records) {
        area.append_blank();
        area.replace(std::size_t(area.field_index("VERSION")), data::kCurrentVersion);
        for (const auto& [name, value] : r) area.replace(std::size_t(area.field_index(name)), value);
      }
    }
    rt::WorkArea& a = app.areas.select('A');
    a.open(app.fs, t.file("KELV.MDF"));
    data::open_indexes(app);
    app.g.s_found = true;
    app.screen.set_color(app.g.maincolor);
    app.menu_state.fill_scrn = app.screen.save(3, 0, 21, 79);
    app.menu_state.screen = "kelvscrn";
  }
  rt::WorkArea& area() { return app.areas.area('A'); }
  // Field `name` of the current record, trailing blanks removed.
  std::string field(const std::string& name) {
    return rt::rtrim(area().text(std::size_t(area().field_index(name))));
  }
  // Field `name` of record n.
  std::string field_of(rt::RecNo n, const std::string& name) {
    const rt::RecNo here = area().recno();
    area().go_to(n);
    std::string value = field(name);
    if (here >= 1 && here <= area().reccount()) area().go_to(here);
    return value;
  }
  // The agency shown by the match display, as each screen the user waited on showed it
  // (consecutive repeats dropped).
  std::vector<std::string> agencies_shown() const {
    std::vector<std::string> shown;
    for (const auto& rows : waited_on) {
      if (rows[6].find("Agency/Usage  :  ") == std::string::npos) continue;
      std::string value = rt::rtrim(rows[6].substr(36, 25));
      if (shown.empty() || shown.back() != value) shown.push_back(value);
    }
    return shown;
  }
  // How many low refusal tones sounded.
  int low_tones() const {
    int n = 0;
    for (const rt::Tone& tone : app.sound.tones()) n += tone.frequency == 200 && tone.ticks == 3;
    return n;
  }
  // Whether any screen the user waited on showed text anywhere.
  bool ever_shown(const std::string& text) const {
    for (int row = 0; row < 25; ++row)
      if (was_shown(row, text)) return true;
    return false;
  }
  // Types text and Enter.
  void answer(const std::string& text) {
    t.terminal.type(text);
    t.terminal.type({rt::key::kEnter});
  }
};

}  // namespace kelv::test
