#pragma once
// The program context the screen benchmarks drive: a headless terminal and a virtual
// clock over the host's files, the frequency table TABLE open in work area A with its
// six indexes (order 1) and the publics a data folder of TABLE's own gives, and the
// moment each key wait began, the screen drawn.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "context/app.hpp"
#include "tables/frequency_layout.hpp"
#include "runtime/clock/virtual_clock.hpp"
#include "runtime/terminal/headless_terminal.hpp"

namespace kelv::bench {

using Clock = std::chrono::steady_clock;

struct HeadlessProgram {
  rt::VirtualClock clock;
  rt::HeadlessTerminal terminal{clock};
  std::vector<Clock::time_point> waits;  // when each key wait began
  std::unique_ptr<ctx::App> app;

  explicit HeadlessProgram(const std::string& table) {
    const std::filesystem::path path = std::filesystem::absolute(table);
    rt::Environment env;
    env.set("KELV_DRIVES", "C=" + path.parent_path().string());
    app = std::make_unique<ctx::App>(ctx::Platform{terminal, clock, rt::io::host_file_system(), env,
                                                   path.parent_path().string(), video::pc::AdapterKind::Vga});
    ctx::Globals& g = app->g;
    g.drive = "C:";
    g.path = "\\";
    g.drivenum = 3;
    g.inuse = g.dbffile = path.filename().string();
    const std::vector<rt::IndexSpec> indexes = data::frequency_indexes(path.string());
    for (std::size_t i = 0; i < indexes.size(); ++i)
      g.s_index[i] = std::filesystem::path(indexes[i].path).filename().string();
    g.maincolor = "W+/B,GR+/N";
    g.menucolor = "N/W,W+/N";
    g.shadow = "N/N";
    app->modes.confirm = true;
    app->modes.wrap = true;
    rt::WorkArea& area = app->areas.select('A');
    area.open(app->fs, path.string());
    for (const rt::IndexState& s : area.set_indexes(app->fs, indexes))
      if (!s.fits()) std::fprintf(stderr, "an index was rebuilt: %s\n", s.reason.c_str());
    app->screen.set_color(g.maincolor);
    app->menu_state.fill_scrn = app->screen.save(3, 0, 21, 79);
    app->menu_state.screen = "kelvscrn";
    app->keyboard.set_before_wait([this] {
      app->screen.refresh();
      waits.push_back(Clock::now());
    });
  }
  rt::WorkArea& area() { return app->areas.area('A'); }
  // Every `every`-th record joins the group RARE, and RARE is the open group.
  void open_rare_group(rt::RecNo every) {
    rt::WorkArea& a = area();
    const std::size_t group = std::size_t(a.field_index("group"));
    for (rt::RecNo rec = every; rec <= a.reccount(); rec += every) {
      a.go_to(rec);
      a.replace(group, "RARE");
    }
    app->g.group_open = "RARE";
  }
  // Milliseconds between two key waits.
  double ms(std::size_t from, std::size_t to) const {
    return std::chrono::duration<double, std::milli>(waits[to] - waits[from]).count();
  }
};

// One line: the median and the slowest of the steps against the target.
inline void report(const char* what, std::vector<double> ms, double target) {
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2], slowest = ms.back();
  const char* verdict = slowest <= target ? "met" : median <= target ? "median met, slowest over" : "MISSED";
  std::printf("%-46s %5zu steps  median %7.4f  slowest %7.4f  target <= %.0f  %s\n", what, ms.size(), median,
              slowest, target, verdict);
}

}  // namespace kelv::bench
