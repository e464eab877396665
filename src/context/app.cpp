#include "context/app.hpp"

namespace kelv::ctx {

App::App(Platform platform)
    : terminal(platform.terminal),
      clock(platform.clock),
      fs(platform.fs),
      env(std::move(platform.env)),
      files(rt::DriveMap::from_environment(env), platform.host_cwd, platform.fs),
      pc(std::make_unique<video::pc::EmulatedPc>(platform.adapter, video::pc::dos_files_services(files))),
      display(*pc, terminal),
      video(*pc),
      screen(display),
      keyboard(terminal, clock),
      reader(screen, keyboard, modes),
      menu(screen, keyboard, modes),
      picks(screen, keyboard),
      sound(clock, [this] { terminal.bell(); }),
      printer(rt::PrinterSetting::from_environment(env), platform.fs, &errors),
      ui(ui::Services{screen, keyboard, reader, menu, sound}),
      vars(g, ui),
      areas(&errors) {
  files.report_to(&errors);
  pc->record_events(false);
  // VIDEO("ON") tells the screen services where it put the cursor back.
  video.cursor_moved = [this](int row, int column) { screen.set_cursor(row, column); };
  // The screen shows itself whenever the program waits for a key.
  keyboard.set_before_wait([this] { screen.refresh(); });
}

}  // namespace kelv::ctx
