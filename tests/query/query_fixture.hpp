#pragma once
// Five frequency records in work area A and the keys that build a query: a field, an
// operator, a value and a connector, each list by its row.

#include <string>
#include <vector>

#include "query/query.hpp"
#include "records/records_fixture.hpp"

namespace kelv::test {

constexpr int kDown = rt::key::kDown, kEnter = rt::key::kEnter, kEsc = rt::key::kEsc;
constexpr int kNoteFilt = rt::key::function_key(9);

// Rows of the three lists, counted from 1.
enum Field { kAgency = 1, kFrequency, kCallsign, kCity, kState, kCounty, kGroup, kPosition };
enum Operator { kEqual = 1, kNotEqual, kLess, kGreater, kLessEqual, kGreaterEqual, kContains };
enum Connector { kNone = 0, kAnd, kOr, kDone };

struct Condition {
  Field field;
  Operator op;
  std::string value;
  Connector then;  // kNone after the third value, which gets no connector list
};

class QueryTest : public RecordsTest {
 protected:
  void SetUp() override {
    app.g.popcolor = "W+/R,N/W";
    // Order 1 (agency): ALPHA, BRAVO, CITY FIRE DEPT, COUNTY SHERIFF, FIRE DEPT.
    // Order 2 (frequency as text): ALPHA, FIRE DEPT, COUNTY SHERIFF, CITY FIRE DEPT, BRAVO.
    open_table({{{"agency_nam", "COUNTY SHERIFF"}, {"city", "BOSTON"}, {"state", "MA"}, {"frequency", "154.430"}},
                {{"agency_nam", "CITY FIRE DEPT"}, {"city", "BOS"}, {"state", "NV"}, {"frequency", "155.100"}},
                {{"agency_nam", "FIRE DEPT"}, {"city", "MIAMI"}, {"state", "FL"}, {"frequency", "154.100"}},
                {{"agency_nam", "ALPHA"}, {"city", "NEW YORK"}, {"state", "NV"}, {"frequency", "1000.000"}},
                {{"agency_nam", "BRAVO"}, {"city", "BOSTONIA"}, {"state", "CA"}, {"frequency", "156.000"}}});
    // F9 notes FILT and the order in force wherever the program waits.
    app.keyboard.bind(kNoteFilt, [this](const rt::HotKeyCall&) {
      filts.push_back(app.g.filt);
      orders.push_back(area().controlling());
    });
  }
  static void pick(std::vector<int>& keys, int row) {
    keys.insert(keys.end(), std::size_t(row - 1), kDown);
    keys.push_back(kEnter);
  }
  // The keys of the conditions; the value is typed over the blanks the field starts with.
  static std::vector<int> keys_of(const std::vector<Condition>& conditions) {
    std::vector<int> keys;
    for (const Condition& c : conditions) {
      pick(keys, c.field);
      pick(keys, c.op);
      keys.insert(keys.end(), c.value.begin(), c.value.end());
      keys.push_back(kEnter);
      if (c.then != kNone) pick(keys, c.then);
    }
    return keys;
  }
  // QUERY with `keys` typed ahead; the search menu's unless `finished` is handed in.
  void query(const std::vector<int>& keys, const std::string& title = "Q U E R Y",
             const query::FinishedFilter& finished = {}) {
    t.terminal.type(keys);
    query::QUERY(app, title, finished);
  }
  int high_tones() const {
    int n = 0;
    for (const rt::Tone& tone : app.sound.tones()) n += tone.frequency == 1000 && tone.ticks == 3;
    return n;
  }
  std::vector<std::string> filts;
  std::vector<std::size_t> orders;
};

}  // namespace kelv::test
