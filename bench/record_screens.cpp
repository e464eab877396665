// Timed searches, match display steps, F10 on the record screen and the text editor,
// run headless over the real procedures on a frequency table with its six indexes
// built (kelvtool reindex). The table is changed: every hundredth record joins the group
// RARE and records get edited, so hand in a copy.
//   kelv_bench_screens TABLE
// Each figure is the time from the key that starts the step to the next key wait, the
// screen drawn; the median and the slowest of the steps in milliseconds. Keyed searches
// take beginnings of agency names and whole frequencies from records across the table.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_program.hpp"
#include "records/records.hpp"
#include "runtime/input/memo_editor.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"

namespace {

using namespace kelv;
constexpr int kF10 = rt::key::function_key(10);

struct Bench : bench::HeadlessProgram {
  using HeadlessProgram::HeadlessProgram;
  std::string field(const char* name) {
    return rt::alltrim(area().text(std::size_t(area().field_index(name))));
  }
  void type(const std::string& text) {
    terminal.type(std::vector<int>(text.begin(), text.end()));
  }
  // One search for text with keys after it in the match display; the waits from the
  // Enter that starts it are returned (the first is the Enter's).
  std::size_t search(const char* field, const std::string& text, const std::vector<int>& keys) {
    waits.clear();
    type(text);
    terminal.type({rt::key::kEnter});
    terminal.type(keys);
    records::SEARCH(*app, field);
    return text.size();
  }
};

using bench::report;

void keyed_searches(Bench& b, const char* what) {
  std::vector<double> ms;
  const rt::RecNo n = b.area().reccount();
  for (int i = 0; i < 200; ++i) {
    b.area().go_to(rt::RecNo(1 + (std::uint64_t(i) * 7919 * 131) % n));
    const bool by_frequency = i % 2 == 1;
    const std::string text = by_frequency ? b.field("frequency") : b.field("agency_nam").substr(0, 14);
    const std::size_t enter = b.search(by_frequency ? "frequency" : "agency_nam", text, {'Q'});
    ms.push_back(b.ms(enter, enter + 1));
  }
  report(what, ms, 2);
}

void steps(Bench& b, const char* what) {
  b.area().go_to(1 + b.area().reccount() / 2);
  const std::string text = b.field("agency_nam");
  std::vector<int> keys;
  for (int i = 0; i < 300; ++i) keys.push_back('N');
  for (int i = 0; i < 300; ++i) keys.push_back('P');
  keys.push_back('Q');
  const std::size_t enter = b.search("agency_nam", text, keys);
  std::vector<double> ms;
  for (std::size_t w = enter + 1; w + 1 < b.waits.size(); ++w) ms.push_back(b.ms(w, w + 1));
  report(what, ms, 1);
}

void f10(Bench& b) {
  b.area().go_to(1 + b.area().reccount() / 3);
  const std::string text = b.field("agency_nam");
  std::vector<int> keys;
  const int cycles = 200;
  for (int c = 0; c < cycles; ++c) keys.insert(keys.end(), {'E', rt::key::kEnter, rt::key::kEnter, 'A' + c % 26, kF10});
  keys.push_back('Q');
  const std::size_t enter = b.search("agency_nam", text, keys);
  std::vector<double> ms;
  // Per edit: the bar, agency, group, city before its letter, city before F10, the wait
  // that takes CTRLW's Esc, then the bar again.
  for (int c = 1; c < cycles; ++c) {
    const std::size_t base = enter + 1 + std::size_t(c) * 6;
    ms.push_back(b.ms(base + 4, base + 6));
  }
  report("F10 on the record screen, six indexes", ms, 1);
}

void editor(Bench& b) {
  std::string text;
  for (int line = 0; text.size() < 65500; ++line) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "Line %05d of a long comment, typed at the listening post.   \r\n", line);
    text += buf;
  }
  text.resize(65500);
  b.waits.clear();
  std::vector<int> keys(35, rt::key::kPgDn);
  for (int i = 0; i < 1000; ++i) keys.push_back('a' + i % 26);
  keys.push_back(rt::key::kCtrlW);
  b.terminal.type(keys);
  b.app->modes.insert = true;
  rt::memoedit(b.app->screen, b.app->keyboard, b.app->modes, rt::MemoEdit{text, 5, 5, 19, 74, true, nullptr});
  std::vector<double> ms;
  for (std::size_t w = 35; w + 1 < b.waits.size(); ++w) ms.push_back(b.ms(w, w + 1));
  report("a key typed mid-text of 65,500 bytes", ms, 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelv_bench_screens TABLE\n");
    return 2;
  }
  try {
    Bench b(argv[1]);
    keyed_searches(b, "keyed search to the drawn match, no group");
    steps(b, "Next and Previous, no group open");
    rt::WorkArea& area = b.area();
    b.open_rare_group(100);
    keyed_searches(b, "keyed search, group of 1 in 100 open");
    steps(b, "Next and Previous, group of 1 in 100 open");
    area.set_filter_text("group=group_open", &b.app->vars);
    steps(b, "  the same with the group filter in force");
    keyed_searches(b, "keyed search, the group filter in force");
    area.clear_filter();
    b.app->g.group_open = "";
    f10(b);
    editor(b);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
