#pragma once
// A frequency table open as the print menu finds it, a printer that keeps what it is sent,
// and the pages of a list as the layout says they look.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "print/print.hpp"
#include "print/report.hpp"
#include "records/records_fixture.hpp"
#include "runtime/printer/output_device.hpp"

namespace kelv::test {

// A printer on the desk: on or off, keeps the bytes it took; refuses write number
// `fails_at` after taking `taken_first` of its bytes.
struct DeskPrinter final : rt::OutputDevice {
  std::string paper;
  bool on = true;
  int writes = 0;
  int fails_at = 0;
  std::size_t taken_first = 0;
  std::size_t write(std::string_view bytes) override {
    if (++writes == fails_at) {
      const std::size_t n = std::min(taken_first, bytes.size());
      paper.append(bytes.substr(0, n));
      return n;
    }
    paper.append(bytes);
    return bytes.size();
  }
  bool ready() override { return on; }
};

// A page: its rows from the top, as text.
using Page = std::vector<std::string>;

class PrintTest : public RecordsTest {
 protected:
  using RecordsTest::RecordsTest;

  // Records "AGENCY 001" ... with frequency and city, in natural order as numbered.
  static std::vector<Record> numbered(int n) {
    std::vector<Record> records;
    for (int i = 1; i <= n; ++i) {
      char number[8];
      std::snprintf(number, sizeof number, "%03d", i);
      records.push_back({{"agency_nam", std::string("AGENCY ") + number},
                         {"frequency", "15" + std::to_string(i % 10) + ".190"},
                         {"city", std::string("CITY ") + number},
                         {"group", i % 2 ? "FIRE" : "POLICE"}});
    }
    return records;
  }
  // The answers to the format and destination questions.
  void choose(char form, char destination) {
    answer(std::string(1, form));
    answer(std::string(1, destination));
  }
  std::string list_file() const {
    std::ifstream in(t.file("KELVLIST.TXT"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // line with text put at col (blanks fill the gap).
  static std::string put(std::string line, int col, const std::string& text) {
    if (line.size() < std::size_t(col) + text.size()) line.resize(std::size_t(col) + text.size(), ' ');
    line.replace(std::size_t(col), text.size(), text);
    return line;
  }
  static std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
  }
  // Rows 0 to 9 of a page: the heading on rows 3, 5, 7 (condensed only) and 8.
  Page heading(const std::string& title, int page, bool condensed) {
    Page rows(10);
    const std::string page_text = "Page " + std::to_string(page);
    rows[3] = put(put(put("", 5, rt::date_text(app.clock.local_time())), 26, "Kelvara! v3.5 Frequency List"),
                  75 - int(page_text.size()), page_text);
    rows[5] = put("", (80 - int(title.size())) / 2, title);
    if (condensed) rows[7] = put(put(put("", 5, "Agency Name"), 37, "Frequency"), 52, "City");
    rows[8] = put("", 5, std::string(70, '='));
    return rows;
  }
  // The condensed line of a record as numbered() makes it.
  static std::string condensed(const Record& r, bool deleted = false) {
    const std::string agency = (deleted ? "* " : "") + padded(r.at("agency_nam"), 25);
    const std::string frequency = r.at("frequency");
    return put(put(put("", 5, agency), 36, std::string(10 - frequency.size(), ' ') + padded(frequency, 10)), 52,
               padded(r.at("city"), 20));
  }
  // The condensed pages of these records under `title`, 51 a page.
  std::vector<Page> condensed_pages(const std::string& title, const std::vector<Record>& records) {
    std::vector<Page> pages;
    for (std::size_t i = 0; i < records.size() || pages.empty(); ++i) {
      if (i % 51 == 0) pages.push_back(heading(title, int(pages.size()) + 1, true));
      if (i < records.size()) pages.back().push_back(condensed(records[i]));
    }
    return pages;
  }
  // The printer's bytes as pages of rows: each row ends CR LF and each page with FF.
  static std::vector<Page> pages_of(const std::string& bytes) {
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
};

}  // namespace kelv::test
