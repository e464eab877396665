// Exports of a table large enough to be formatted on several threads: every record in
// record order, the Locations as one pass from the first record would give them, and
// the warnings in record order.
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/table/text_transfer.hpp"
#include "tables/chirp_csv.hpp"
#include "tables/frequency_table.hpp"
#include "tables/gqrx_bookmarks.hpp"
#include "tables/sdrpp_bookmarks.hpp"
#include "exchange_fixture.hpp"

namespace kelv::data {
namespace {

constexpr int kRecords = 120'000;

class ExportsAtOnce : public ExchangeTest {
 protected:
  struct Made {
    std::string agency, position;
    bool written;
  };
  std::vector<Made> made;

  // Some records have a POSITION (colliding, with leading zeros), some a name the
  // bookmarks cannot carry, some no frequency.
  void SetUp() override {
    std::string text;
    for (int i = 1; i <= kRecords; ++i) {
      Made m{"A" + std::to_string(i), "", i % 4999 != 0};
      if (i % 997 == 0) m.agency += ";x,y";
      if (i % 7 == 0) m.position = std::to_string(i % 1000);
      if (i % 11 == 0) m.position = "0" + std::to_string(i % 100);
      const std::string frequency = m.written ? "146." + std::to_string(100 + i % 900) : "none";
      text += "\"" + m.agency + "\",\"" + frequency + "\",\"" + m.position + "\"\r\n";
      made.push_back(m);
    }
    write("IN.TXT", text);
    rt::WorkArea area('A');
    area.create(fs, file("T.MDF"), frequency_fields());
    rt::append_from_delimited(area,
                              {frequency_field(area, "AGENCY_NAM"), frequency_field(area, "FREQUENCY"),
                               frequency_field(area, "POSITION")},
                              fs, file("IN.TXT"));
  }
  // Field `column_at` (from 0, split on `separator`) of each line after the first `skip`.
  std::vector<std::string> column(const std::string& text, std::size_t skip, std::size_t column_at, char separator) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    for (std::size_t n = 0; std::getline(in, line); ++n) {
      if (n < skip) continue;
      std::size_t at = 0;
      for (std::size_t c = 0; c < column_at; ++c) at = line.find(separator, at) + 1;
      out.push_back(line.substr(at, line.find(separator, at) - at));
    }
    return out;
  }
  std::vector<std::string> warnings_told() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < warnings.size(); ++i) out.push_back(warnings[i]);
    return out;
  }
};

TEST_F(ExportsAtOnce, ChirpLocationsAndWarningsComeAsFromOnePassInRecordOrder) {
  export_with(chirp_export, "T.MDF", "OUT.CSV");
  // The rule: a POSITION number for its first record, the next number from 1 that no
  // record claims for the others.
  std::array<int, 1000> claimed{};
  for (int rec = 1; rec <= kRecords; ++rec) {
    const Made& m = made[std::size_t(rec - 1)];
    if (m.written && !m.position.empty() && claimed[std::size_t(std::stoi(m.position))] == 0)
      claimed[std::size_t(std::stoi(m.position))] = rec;
  }
  std::vector<std::string> locations, names, no_frequency;
  std::size_t next = 1;
  for (int rec = 1; rec <= kRecords; ++rec) {
    const Made& m = made[std::size_t(rec - 1)];
    if (!m.written) {
      no_frequency.push_back("record " + std::to_string(rec) + ": no frequency in MHz, left out: none");
      continue;
    }
    if (!m.position.empty() && claimed[std::size_t(std::stoi(m.position))] == rec) {
      locations.push_back(std::to_string(std::stoi(m.position)));
    } else {
      while (next < claimed.size() && claimed[next] != 0) ++next;
      locations.push_back(std::to_string(next++));
    }
    names.push_back(m.agency.find(',') == std::string::npos ? m.agency : "\"" + m.agency + "\"");
  }
  const std::string csv = bytes("OUT.CSV");
  EXPECT_TRUE(column(csv, 1, 0, ',') == locations);
  // A quoted name holds the separator: the name is what follows the Location.
  std::vector<std::string> got_names;
  for (std::istringstream in(csv.substr(csv.find('\n') + 1)); in;) {
    std::string line;
    if (!std::getline(in, line)) break;
    const std::size_t from = line.find(',') + 1;
    const std::size_t to = line[from] == '"' ? line.find('"', from + 1) + 1 : line.find(',', from);
    got_names.push_back(line.substr(from, to - from));
  }
  EXPECT_TRUE(got_names == names);
  EXPECT_EQ(warnings_told(), no_frequency);
}

TEST_F(ExportsAtOnce, BookmarksGoOutInRecordOrderWithTheirWarnings) {
  std::vector<std::string> gqrx_names, gqrx_warnings;
  for (int rec = 1; rec <= kRecords; ++rec) {
    const Made& m = made[std::size_t(rec - 1)];
    if (!m.written) {
      gqrx_warnings.push_back("record " + std::to_string(rec) + ": no frequency in MHz, left out: none");
      continue;
    }
    std::string name = m.agency;
    if (name.find(';') != std::string::npos) {
      gqrx_warnings.push_back("record " + std::to_string(rec) + ": \";\" written as \",\" in " + name);
      name[name.find(';')] = ',';
    }
    gqrx_names.push_back(name);
  }
  export_with(gqrx_export, "T.MDF", "OUT.TXT");
  const std::string bookmarks = bytes("OUT.TXT");
  std::vector<std::string> got = column(bookmarks.substr(bookmarks.find("\n\n") + 2), 1, 1, ';');
  for (std::string& name : got) name = name.substr(1, name.find_last_not_of(' '));
  EXPECT_TRUE(got == gqrx_names);
  EXPECT_EQ(warnings_told(), gqrx_warnings);

  // The names are unique: the JSON holds them as they are, in record order.
  export_with(sdrpp_export, "T.MDF", "OUT.JSON");
  const std::string json = bytes("OUT.JSON");
  EXPECT_EQ(nlohmann::json::parse(json)["bookmarks"].size(), gqrx_names.size());
  std::vector<std::string> keys;
  const std::string after_key = "\":{\"bandwidth\"";
  for (std::size_t at = json.find(after_key); at != std::string::npos; at = json.find(after_key, at + 1)) {
    const std::size_t open = json.rfind('"', at - 1);
    keys.push_back(json.substr(open + 1, at - open - 1));
  }
  std::vector<std::string> names;
  for (const Made& m : made)
    if (m.written) names.push_back(m.agency);
  EXPECT_TRUE(keys == names);
}

}  // namespace
}  // namespace kelv::data
