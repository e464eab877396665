#pragma once
// Tables and files for the exchange format tests: a frequency table made from rows, its
// records read back as one line each, files written and read whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/table/read_spread.hpp"
#include "tables/exchanged_record.hpp"
#include "tables/frequency_layout.hpp"
#include "runtime/error/error.hpp"
#include "support/temp_dir.hpp"

namespace kelv::data {

struct Row {
  std::string agency, frequency, tones, position, group, callsign;
  bool deleted = false;
  std::string doorcomm{};
};

class ExchangeTest : public ::testing::Test {
 protected:
  rt::io::FileSystem& fs = rt::io::host_file_system();
  test::TempDir dir;
  ExchangeWarnings warnings;

  std::string file(const std::string& name) const { return dir.file(name); }
  // Read in blocks: a character at a time is most of a large export test's time.
  std::string bytes(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  void make_table(const std::string& name, const std::vector<Row>& rows) {
    rt::WorkArea area('A');
    area.create(fs, file(name), frequency_fields());
    auto set = [&](const char* field, const std::string& value) {
      area.replace(std::size_t(area.field_index(field)), value);
    };
    for (const Row& r : rows) {
      area.append_blank();
      set("AGENCY_NAM", r.agency);
      set("FREQUENCY", r.frequency);
      set("TONES", r.tones);
      set("POSITION", r.position);
      set("GROUP", r.group);
      set("CALLSIGN", r.callsign);
      set("DOORCOMM", r.doorcomm);
      if (r.deleted) area.delete_record();
    }
  }
  // Sets one field of record `rec`, as the record screen would.
  void change(const std::string& table, rt::RecNo rec, const char* field, const std::string& value) {
    rt::WorkArea area('A');
    area.open(fs, file(table), true);
    area.go_to(rec);
    area.replace(std::size_t(area.field_index(field)), value);
  }
  // The records of a table, one line each: agency|frequency|tones|position|group|callsign|
  // DOORCOMM, and "|file:" with the comment file's text when the record names one.
  std::vector<std::string> records(const std::string& name) {
    rt::WorkArea area('A');
    area.open(fs, file(name), false);
    std::vector<std::string> out;
    auto get = [&](const char* field) {
      std::string s(area.raw(std::size_t(area.field_index(field))));
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return s;
    };
    for (area.go_top(); !area.eof(); area.skip(1)) {
      std::string line = get("AGENCY_NAM") + "|" + get("FREQUENCY") + "|" + get("TONES") + "|" + get("POSITION") +
                         "|" + get("GROUP") + "|" + get("CALLSIGN") + "|" + get("DOORCOMM");
      if (!get("COMMENTS").empty()) line += "|file:" + bytes(get("COMMENTS"));
      out.push_back(line);
    }
    return out;
  }
  // Files in the test's folder whose names end in `suffix`.
  std::size_t files_ending(const std::string& suffix) const {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) n += e.path().string().ends_with(suffix);
    return n;
  }
  // Runs `import` on `text` and expects an error naming `message` and nothing written.
  template <class Import>
  void expect_refused(Import import, const std::string& text, const std::string& message,
                      rt::ReadSpread spread = {}) {
    write("BAD.IN", text);
    try {
      import(fs, file("BAD.IN"), file("BAD.MDF"), false, warnings, spread);
      ADD_FAILURE() << "no error for " << message;
    } catch (const rt::Error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs.exists(file("BAD.MDF"))) << message;
    EXPECT_EQ(files_ending("$$$") + files_ending(".CMT"), 0u) << message;
  }
  template <class Export>
  void export_with(Export write_file, const std::string& table, const std::string& out) {
    rt::WorkArea area('A');
    area.open(fs, file(table), false);
    write_file(area, fs, file(out), warnings);
  }
};

}  // namespace kelv::data
