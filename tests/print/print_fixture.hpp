#pragma once
// A frequency table open as the print menu finds it, and a printer that keeps what it is
// sent.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "print/list_layout.hpp"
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

class PrintTest : public RecordsTest {
 protected:
  using RecordsTest::RecordsTest;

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

  // The heading of a page of a list made now.
  Page heading(const std::string& title, int page, bool condensed) {
    return test::heading(title, page, condensed, rt::date_text(app.clock.local_time()));
  }
  std::vector<Page> condensed_pages(const std::string& title, const std::vector<Record>& records) {
    return test::condensed_pages(title, records, rt::date_text(app.clock.local_time()));
  }
};

}  // namespace kelv::test
