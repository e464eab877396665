// kelv35: the program on the host's terminal, started in its program folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "context/services.hpp"
#include "errors/errors.hpp"
#include "runtime/clock/system_clock.hpp"
#include "runtime/error/error.hpp"
#include "runtime/terminal/ncurses_terminal.hpp"
#include "video/pc/adapter_kind.hpp"

int main(int argc, char** argv) {
  using namespace kelv;
  std::vector<std::string> words(argv + 1, argv + argc);
  try {
    rt::SystemClock clock;
    rt::NcursesTerminal terminal(clock);
    ctx::App app(ctx::Platform{terminal, clock, rt::io::host_file_system(), rt::Environment::of_process(),
                               std::filesystem::current_path().string(),
                               video::pc::adapter_kind_from_environment()});
    errors::ERRORSYS(app);
    try {
      app::KELV35(app, words);
    } catch (const rt::ProgramEnd& end) {
      return end.status;
    }
    return 0;
  } catch (const rt::Error& e) {
    std::fprintf(stderr, "kelv35: %s\n", e.what());
    return 1;
  }
}
