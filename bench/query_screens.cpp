// The query builder and its results, headless over the real procedures, on a frequency
// table with its six indexes built (kelvtool reindex). The table is changed (every
// thousandth record joins the group RARE), so hand in a copy.
//   kelv_bench_query TABLE
// Prints, in seconds: a full pass over the table in file order and in index order 1
// (reading two fields of every record, as kelv_bench_scan does), and a three-condition
// query that no record satisfies, from the Enter of its last value to "No Matches Found"
// (the file-order pass and the query: medians of five, taken in turns); then Next
// through a query that admits 1 record in 1,000, in milliseconds per step.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "headless_program.hpp"
#include "query/query.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace {

using namespace kelv;
using bench::Clock;
constexpr int kDown = rt::key::kDown, kEnter = rt::key::kEnter, kEsc = rt::key::kEsc;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double full_pass(rt::WorkArea& area) {
  const std::size_t agency = std::size_t(area.field_index("AGENCY_NAM"));
  const std::size_t group = std::size_t(area.field_index("GROUP"));
  unsigned long sum = 0;
  const Clock::time_point start = Clock::now();
  for (area.go_top(); !area.eof(); area.skip()) {
    sum += static_cast<unsigned char>(area.raw(agency)[0]);
    if (area.raw(group).substr(0, 4) == "FIRE") ++sum;
  }
  const double s = seconds_since(start);
  if (sum == 0) std::fprintf(stderr, "empty table\n");
  return s;
}

struct Bench : bench::HeadlessProgram {
  std::vector<bool> no_matches_shown;  // per wait: the "No Matches Found" box stands
  explicit Bench(const std::string& table) : HeadlessProgram(table) {
    app->g.popcolor = "W+/R,N/W";
    app->keyboard.set_before_wait([this] {
      app->screen.refresh();
      waits.push_back(Clock::now());
      no_matches_shown.push_back(app->screen.row_text(10).find("No Matches Found") != std::string::npos);
    });
  }
  static void pick(std::vector<int>& keys, int row) {
    keys.insert(keys.end(), std::size_t(row - 1), kDown);
    keys.push_back(kEnter);
  }
  static void value(std::vector<int>& keys, const std::string& text) {
    keys.insert(keys.end(), text.begin(), text.end());
    keys.push_back(kEnter);
  }
  void run_query(const std::vector<int>& keys) {
    waits.clear();
    no_matches_shown.clear();
    terminal.type(keys);
    query::QUERY(*app, "Q U E R Y");
  }
};

// City EQUAL TO Nowhere OR Agency Name CONTAINS Zeppelin OR State EQUAL TO ZZ: every
// condition is evaluated for every record.
double no_match_query(Bench& b) {
  std::vector<int> keys;
  Bench::pick(keys, 4);
  Bench::pick(keys, 1);
  Bench::value(keys, "Nowhere");
  Bench::pick(keys, 2);
  Bench::pick(keys, 1);
  Bench::pick(keys, 7);
  Bench::value(keys, "Zeppelin");
  Bench::pick(keys, 2);
  Bench::pick(keys, 5);
  Bench::pick(keys, 1);
  Bench::value(keys, "ZZ");
  keys.insert(keys.end(), {' ', kEsc});
  b.run_query(keys);
  for (std::size_t w = 1; w < b.waits.size(); ++w)
    if (b.no_matches_shown[w]) return std::chrono::duration<double>(b.waits[w] - b.waits[w - 1]).count();
  std::fprintf(stderr, "no \"No Matches Found\"\n");
  return -1;
}

// Group EQUAL TO RARE, DONE, then Next `steps` times.
void rare_steps(Bench& b, int steps) {
  rt::WorkArea& a = b.area();
  const std::size_t group = std::size_t(a.field_index("group"));
  for (rt::RecNo rec = 1000; rec <= a.reccount(); rec += 1000) {
    a.go_to(rec);
    a.replace(group, "RARE");
  }
  a.go_top();
  std::vector<int> keys;
  Bench::pick(keys, 7);
  Bench::pick(keys, 1);
  Bench::value(keys, "RARE");
  Bench::pick(keys, 3);
  const std::size_t first_step = keys.size();
  keys.insert(keys.end(), std::size_t(steps), 'N');
  keys.insert(keys.end(), {'Q', kEsc});
  b.run_query(keys);
  std::vector<double> ms;
  for (std::size_t w = first_step; w < first_step + std::size_t(steps); ++w) ms.push_back(b.ms(w, w + 1));
  double total = 0;
  for (double m : ms) total += m;
  std::printf("next ms average %.4f\n", total / double(ms.size()));
  bench::report("Next, query admitting 1 in 1,000", ms, 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelv_bench_query TABLE\n");
    return 2;
  }
  try {
    Bench b(argv[1]);
    rt::WorkArea& area = b.area();
    area.set_controlling(1);
    const double index_order = full_pass(area);
    // The pass and the query in turns, five of each: the medians, so that a moment of
    // load on the machine moves neither figure alone.
    std::vector<double> passes, queries;
    for (int i = 0; i < 5; ++i) {
      area.set_controlling(0);
      passes.push_back(full_pass(area));
      area.set_controlling(1);
      area.go_top();
      queries.push_back(no_match_query(b));
    }
    std::sort(passes.begin(), passes.end());
    std::sort(queries.begin(), queries.end());
    const double file_order = passes[2], query = queries[2];
    std::printf("pass file order %.4f\n", file_order);
    std::printf("pass index order %.4f\n", index_order);
    std::printf("query no match %.4f\n", query);
    rare_steps(b, 300);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
