#pragma once
// The program context: the run-time services, the display and the public variables,
// owned together and handed to every procedure as App&. It is the floor every subsystem
// stands on.

#include <functional>
#include <memory>
#include <string>

#include "context/globals.hpp"
#include "context/variables.hpp"
#include "runtime/clock/clock.hpp"
#include "runtime/error/error_callout.hpp"
#include "runtime/fs/dos_files.hpp"
#include "runtime/fs/environment.hpp"
#include "runtime/input/input_modes.hpp"
#include "runtime/input/menu.hpp"
#include "runtime/input/pick_list.hpp"
#include "runtime/input/reader.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/keyboard/keyboard.hpp"
#include "runtime/printer/printer.hpp"
#include "runtime/screen/screen.hpp"
#include "runtime/sound/sound.hpp"
#include "runtime/table/work_areas.hpp"
#include "runtime/terminal/terminal.hpp"
#include "ui/ui.hpp"
#include "video/pc/emulated_pc.hpp"
#include "video/pc_display.hpp"
#include "video/video_state.hpp"

namespace kelv::ctx {

// What the program runs on; the real one (main) or a test's (headless terminal, virtual
// clock, temporary folders as drives). All must outlive the App.
struct Platform {
  rt::Terminal& terminal;
  rt::Clock& clock;
  rt::io::FileSystem& fs;
  rt::Environment env;            // COMSPEC, KELV_DRIVES, KELV_ADAPTER, KELV_PRINTER ...
  std::string host_cwd;           // the folder the program starts in
  video::pc::AdapterKind adapter; // the emulated display card
};

// Variables that live while the main menu runs (its private frame binds them).
class App;

struct MenuState {
  std::string fill_scrn;  // image of rows 3-21 right after the main screen was drawn
  std::string banner;
  std::string screen;     // "kelvscrn" or "codescrn"
  // The entry window the grid opens while SCREEN is "codescrn": handed in by the code
  // menu, since the record screens stand below the code screens.
  std::function<void(App&)> code_screen;
};

class App {
 public:
  explicit App(Platform platform);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Globals g;
  MenuState menu_state;

  // Where the services report failures; ERRORSYS installs the handlers. First, so that
  // it outlives every service that reports to it.
  rt::ErrorCallout errors;

  rt::Terminal& terminal;
  rt::Clock& clock;
  rt::io::FileSystem& fs;
  rt::Environment env;
  rt::DosFiles files;
  std::unique_ptr<video::pc::EmulatedPc> pc;
  video::PcDisplay display;
  video::VideoState video;
  rt::Screen screen;
  rt::Keyboard keyboard;
  rt::InputModes modes;
  rt::Reader reader;
  rt::Menu menu;
  rt::PickList picks;
  rt::Sound sound;
  rt::Printer printer;
  ui::Toolkit ui;
  // Every variable name of expressions and procedures; declared before the areas, so
  // that it outlives the filters that read through it.
  Variables vars;
  rt::WorkAreas areas;
};

}  // namespace kelv::ctx
