// kelv35: the program on the host's terminal, started in its program folder.
#include <cstdio>
#include <cstdlib>
#include <optional>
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
  // Leaves out the program name, so the first word is the first real argument.
  std::vector<std::string> words(argv + 1, argv + argc);
  std::optional<video::pc::AdapterKind> adapter = video::pc::adapter_kind_from_environment();
  if (!adapter) {
    // An unknown adapter name ends the run with status 1 before the terminal object is created.
    std::fprintf(stderr, "kelv35: unknown KELV_ADAPTER=%s; use %s\n", std::getenv("KELV_ADAPTER"),
                 video::pc::adapter_kind_names().c_str());
    return 1;
  }
  // The clock and terminal are declared before the App because it keeps references to them. When
  // an error leaves this block, all three are destroyed before the outer handler prints to stderr.
  try {
    rt::SystemClock clock;
    rt::NcursesTerminal terminal(clock);
    ctx::App app(ctx::Platform{terminal, clock, rt::io::host_file_system(), rt::Environment::of_process(),
                               std::filesystem::current_path().string(), *adapter});
    // Must come before KELV35, so that failures during start-up already find their handlers.
    errors::ERRORSYS(app);
    try {
      app::KELV35(app, words);
    } catch (const rt::ProgramEnd& end) {
      // The requested status becomes the process's exit code, and the locals are still destroyed
      // on the way out.
      return end.status;
    }
    return 0;
  } catch (const rt::Error& e) {
    // The terminal's refusals are for a person: plain words, no error class.
    bool terminal = e.info().operation == "TERMINAL";
    std::fprintf(stderr, "kelv35: %s\n", terminal ? e.info().description.c_str() : e.what());
    return 1;
  }
}
