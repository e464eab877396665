// Times the File menu's own procedures over a headless program context in the current
// folder (drive C:), keys typed as a person would, and prints the seconds they took:
//   kelv_bench_file_menu reindex TABLE          Reindex Database on TABLE.MDF
//   kelv_bench_file_menu export TABLE TEXT      MDF To Sequential, TABLE.MDF to TEXT.TXT
//   kelv_bench_file_menu import TEXT TABLE      Sequential To MDF, TEXT.TXT to TABLE.MDF
//   kelv_bench_file_menu reorganize SRC DST N P1 ... P8
//                                               Reorganize Sequential of SRC.TXT with N
//                                               columns, the eight fields at P1 ... P8
// Names are DOS names without extension; outputs are replaced without a question.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "context/app.hpp"
#include "context/services.hpp"
#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "data/frequency_indexes.hpp"
#include "errors/errors.hpp"
#include "runtime/clock/virtual_clock.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/terminal/headless_terminal.hpp"

namespace {

using namespace kelv;

struct Headless {
  rt::VirtualClock clock;
  rt::HeadlessTerminal terminal{clock};
  std::string cwd = std::filesystem::current_path().string();
  ctx::App app{platform()};

  Headless() {
    ctx::Globals& g = app.g;
    g.drive = "C:";
    g.path = "\\";
    g.drivenum = 3;
    g.maincolor = "W+/B,GR+/N";
    g.menucolor = "N/W,W+/N";
    g.shadow = "N/N";
    app.modes.confirm = true;
    errors::ERRORSYS(app);
    app.menu_state.fill_scrn = app.screen.save(3, 0, 21, 79);
  }
  ctx::Platform platform() {
    rt::Environment env;
    env.set("KELV_DRIVES", "C=" + cwd);
    return ctx::Platform{terminal, clock, rt::io::host_file_system(), env, cwd, video::pc::AdapterKind::Vga};
  }
  void type(const std::string& text) {
    terminal.type(text);
    terminal.type({rt::key::kEnter});
  }
  // The conversion menu's row `row`, then what the procedure asks.
  void conversion(int row, const std::vector<std::string>& answers) {
    for (int i = 1; i < row; ++i) terminal.type({rt::key::kDown});
    terminal.type({rt::key::kEnter});
    for (const std::string& a : answers) type(a);
  }
};

int usage() {
  std::fprintf(stderr, "usage: kelv_bench_file_menu reindex TABLE | export TABLE TEXT | import TEXT TABLE |\n"
                       "       reorganize SRC DST N P1 ... P8\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  Headless h;
  ctx::App& app = h.app;
  const std::string& op = args[0];
  const bool overwrite = args.size() >= 3 && app.files.file_exists(args[2] + (op == "import" ? ".MDF" : ".TXT"));
  const std::vector<std::string> confirm = overwrite ? std::vector<std::string>{"Y"} : std::vector<std::string>{};
  if (op == "reindex" && args.size() == 2) {
    app.g.dbffile = app.g.inuse = args[1] + ".MDF";
    const auto names = data::index_names_for(app.g.dbffile);
    std::copy(names.begin(), names.end(), app.g.s_index);
    data::open_frequency_table(app);
    data::open_indexes(app);
    app.g.s_found = true;
  } else if (op == "export" && args.size() == 3) {
    h.conversion(1, {args[1], args[2]});
  } else if (op == "import" && args.size() == 3) {
    h.conversion(2, {args[1], args[2]});
  } else if (op == "reorganize" && args.size() == 12) {
    h.conversion(3, {args[1], args[2]});
  } else {
    return usage();
  }
  for (const std::string& a : confirm) h.type(a);
  if (op == "reorganize") {
    for (std::size_t i = 4; i < 12; ++i) h.type(args[i]);
    h.type(args[3]);
    h.terminal.type({rt::key::function_key(10)});
  }
  // Reindex Database is the File menu's fourth row; Esc then leaves the menu.
  if (op == "reindex") h.terminal.type({rt::key::kDown, rt::key::kDown, rt::key::kDown, rt::key::kEnter});
  h.terminal.type({rt::key::kEsc});

  const auto start = std::chrono::steady_clock::now();
  try {
    if (op == "reindex") data::UTILMENU(app);
    else data::FILECNVT(app);
  } catch (...) {
    std::fprintf(stderr, "kelv_bench_file_menu: %s failed\n", op.c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f\n", seconds);
  return 0;
}
