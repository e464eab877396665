#pragma once
// The pages of a list as the layout says they look, and a printer's bytes cut into pages
// of rows, for comparing the two row by row.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kelv::test {

// A record by field name ("agency_nam" ...).
using ListedRecord = std::map<std::string, std::string>;
// A page: its rows from the top, as text.
using Page = std::vector<std::string>;

// line with text put at col (blanks fill the gap).
inline std::string put(std::string line, int col, const std::string& text) {
  if (line.size() < std::size_t(col) + text.size()) line.resize(std::size_t(col) + text.size(), ' ');
  line.replace(std::size_t(col), text.size(), text);
  return line;
}
inline std::string padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// Rows 0 to 9 of a page: the heading on rows 3, 5, 7 (condensed only) and 8.
inline Page heading(const std::string& title, int page, bool condensed, const std::string& date) {
  Page rows(10);
  const std::string page_text = "Page " + std::to_string(page);
  rows[3] = put(put(put("", 5, date), 26, "Kelvara! v3.5 Frequency List"), 75 - int(page_text.size()), page_text);
  rows[5] = put("", (80 - int(title.size())) / 2, title);
  if (condensed) rows[7] = put(put(put("", 5, "Agency Name"), 37, "Frequency"), 52, "City");
  rows[8] = put("", 5, std::string(70, '='));
  return rows;
}

// The condensed line of a record with an agency, a left-aligned frequency and a city.
inline std::string condensed(const ListedRecord& r, bool deleted = false) {
  const std::string agency = (deleted ? "* " : "") + padded(r.at("agency_nam"), 25);
  const std::string frequency = r.at("frequency");
  return put(put(put("", 5, agency), 36, std::string(10 - frequency.size(), ' ') + padded(frequency, 10)), 52,
             padded(r.at("city"), 20));
}

// The condensed pages of these records under `title`, 51 a page.
inline std::vector<Page> condensed_pages(const std::string& title, const std::vector<ListedRecord>& records,
                                         const std::string& date) {
  std::vector<Page> pages;
  for (std::size_t i = 0; i < records.size() || pages.empty(); ++i) {
    if (i % 51 == 0) pages.push_back(heading(title, int(pages.size()) + 1, true, date));
    if (i < records.size()) pages.back().push_back(condensed(records[i]));
  }
  return pages;
}

// The printer's bytes as pages of rows: each row ends CR LF and each page with FF.
inline std::vector<Page> pages_of(const std::string& bytes) {
  std::vector<Page> pages;
  std::size_t start = 0;
  for (std::size_t ff = bytes.find('\f'); ff != std::string::npos; ff = bytes.find('\f', start)) {
    const std::string page = bytes.substr(start, ff - start);
    Page rows;
    std::size_t at = 0;
    for (std::size_t end = page.find("\r\n"); end != std::string::npos; end = page.find("\r\n", at)) {
      rows.push_back(page.substr(at, end - at));
      at = end + 2;
    }
    EXPECT_EQ(at, page.size()) << "page " << pages.size() + 1 << " does not end with CR LF";
    pages.push_back(rows);
    start = ff + 1;
  }
  EXPECT_EQ(start, bytes.size()) << "the output does not end with a form feed";
  return pages;
}

// Records "AGENCY 001" ... with frequency and city, and the groups FIRE and POLICE in turn.
inline std::vector<ListedRecord> numbered(int n) {
  std::vector<ListedRecord> records;
  for (int i = 1; i <= n; ++i) {
    char number[12];
    std::snprintf(number, sizeof number, "%03d", i);
    records.push_back({{"agency_nam", std::string("AGENCY ") + number},
                       {"frequency", "15" + std::to_string(i % 10) + ".190"},
                       {"city", std::string("CITY ") + number},
                       {"group", i % 2 ? "FIRE" : "POLICE"}});
  }
  return records;
}

}  // namespace kelv::test
