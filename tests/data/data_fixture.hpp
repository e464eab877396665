#pragma once
// A program context in the state start-up leaves it in before the data files are checked
// (no settings file, started in C:\RADIO), and small tables written beside it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tables/frequency_layout.hpp"
#include "runtime/table/work_area.hpp"
#include "support/test_app.hpp"

namespace kelv::test {

// One record of a test table: agency and group (the fields the tests look at).
using Row = std::pair<std::string, std::string>;

class DataFilesTest : public ::testing::Test {
 protected:
  explicit DataFilesTest(rt::io::FileSystem& fs = rt::io::host_file_system())
      : t("RADIO", video::pc::AdapterKind::Vga, fs), app(t.app) {
    ctx::Globals& g = app.g;
    g.drive = "C:";
    g.path = "\\RADIO\\";
    g.drivenum = 3;
    g.newmode = 3;
    g.dbffile = g.inuse = "KELV.MDF";
    for (int i = 0; i < 6; ++i) g.s_index[i] = std::string("KELV") + char('A' + i) + ".IDX";
    g.maincolor = "W+/B,GR+/N";
    g.menucolor = "N/W,W+/N";
    g.shadow = "N/N";
    g.startcolor = "W/N";
    // Boxes may be gone by the time a procedure returns (a mode switch clears the
    // screen), so every screen the user waited on is kept.
    app.keyboard.set_before_wait([this] {
      app.screen.refresh();
      std::vector<std::string> rows;
      for (int row = 0; row < 25; ++row) rows.push_back(app.screen.row_text(row));
      waited_on.push_back(std::move(rows));
    });
  }

  // Writes a frequency table named `name` in the start folder holding these records.
  void write_table(const std::string& name, const std::vector<Row>& rows = {}) {
    rt::WorkArea area('D');
    area.create(rt::io::host_file_system(), t.file(name), data::frequency_fields());
    for (const auto& [agency, group] : rows) {
      area.append_blank();
      area.replace(std::size_t(area.field_index("AGENCY_NAM")), agency);
      area.replace(std::size_t(area.field_index("GROUP")), group);
      area.replace(std::size_t(area.field_index("VERSION")), data::kCurrentVersion);
    }
  }

  // Whether screen row `row` shows `text`.
  bool row_shows(int row, const std::string& text) const {
    return app.screen.row_text(row).find(text) != std::string::npos;
  }
  // Whether `text` stood on row `row` while the program waited, or stands there now.
  bool was_shown(int row, const std::string& text) const {
    for (const auto& rows : waited_on)
      if (rows[std::size_t(row)].find(text) != std::string::npos) return true;
    return row_shows(row, text);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(t.file(name)); }

  TestApp t;
  ctx::App& app;
  std::vector<std::vector<std::string>> waited_on;
};

}  // namespace kelv::test
