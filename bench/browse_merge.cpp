// The browse grid's keys and Merge Another File, run headless over the real procedures
// on a frequency table with its six indexes built (kelvtool reindex). The table is
// changed (every thousandth record joins the group RARE, then the merge), so hand in a
// copy. SOURCE is a 3.50 frequency table in the same folder.
//   kelv_bench_browse TABLE SOURCE
// Grid figures: the time from a key to the next key wait, the screen drawn, median and
// slowest in milliseconds. The merge: seconds from the name typed to APPRECS' return.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_program.hpp"
#include "records/records.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace {

using namespace kelv;
using Bench = bench::HeadlessProgram;
using bench::report;
using Clock = bench::Clock;

// Each key `count` times in a row from the first record, then Esc; one line per key.
void grid(Bench& b, const char* group) {
  struct Key {
    int code;
    const char* name;
    int count;
  };
  const Key keys[] = {{rt::key::kDown, "Down", 300}, {rt::key::kPgDn, "PgDn", 300},
                      {rt::key::kCtrlPgDn, "Ctrl-PgDn", 50}, {rt::key::kCtrlPgUp, "Ctrl-PgUp", 50}};
  for (const Key& k : keys) {
    std::vector<int> typed;
    for (int i = 0; i < k.count; ++i) {
      typed.push_back(k.code);
      // Pages and ends alternate with their opposite, so that every press moves.
      if (k.code == rt::key::kCtrlPgDn) typed.push_back(rt::key::kCtrlPgUp);
      if (k.code == rt::key::kCtrlPgUp) typed.push_back(rt::key::kCtrlPgDn);
      if (k.code == rt::key::kPgDn && i % 2 == 1) typed.push_back(rt::key::kPgUp);
    }
    typed.push_back(rt::key::kEsc);
    b.terminal.type(typed);
    b.waits.clear();
    b.area().go_top();
    records::BROWSE(*b.app, "db_udf");
    std::vector<double> ms;
    // Only the waits after the key measured: PgDn goes down two pages, up one, and so on.
    std::size_t w = 0;
    for (int i = 0; i < k.count && w + 1 < b.waits.size(); ++i) {
      ms.push_back(b.ms(w, w + 1));
      w += k.code == rt::key::kCtrlPgDn || k.code == rt::key::kCtrlPgUp || (k.code == rt::key::kPgDn && i % 2 == 1) ? 2 : 1;
    }
    char what[80];
    std::snprintf(what, sizeof what, "grid %s, %s", k.name, group);
    report(what, ms, 2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kelv_bench_browse TABLE SOURCE\n");
    return 2;
  }
  try {
    Bench b(argv[1]);
    grid(b, "no group");
    rt::WorkArea& area = b.area();
    b.open_rare_group(1000);
    area.set_filter_text("group=group_open", &b.app->vars);
    grid(b, "group filter 1 in 1,000");
    area.clear_filter();
    b.app->g.group_open = "";

    const std::string source = std::filesystem::path(argv[2]).filename().string();
    b.terminal.type(source);
    b.terminal.type({rt::key::kEnter});
    const auto start = Clock::now();
    records::APPRECS(*b.app);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("merge seconds %.3f (table now %u records)\n", seconds, unsigned(b.area().reccount()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
