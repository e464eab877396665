/*
 * Finds a command processor and runs it as a child while the program's own screen is set aside.
 * The picture and colour are saved before the terminal is lent and put back after its return. When
 * no processor is found, the screen stays untouched.
 */
#include "context/attempt.hpp"
#include "app/dos_shell.hpp"

#include "app/child_process.hpp"
#include "context/services.hpp"

namespace kelv::app {

namespace {

bool is_file(ctx::App& app, const std::string& host_path) {
  return !host_path.empty() && app.fs.exists(host_path) && !app.fs.is_directory(host_path);
}

// Hands the terminal back on every way out of the child, failures included.
class LentTerminal {
 public:
  explicit LentTerminal(rt::Terminal& t) : t_(t) { t_.suspend(); }
  ~LentTerminal() { t_.resume(); }
  LentTerminal(const LentTerminal&) = delete;
  LentTerminal& operator=(const LentTerminal&) = delete;

 private:
  rt::Terminal& t_;
};

}  // namespace

std::optional<std::string> command_processor(ctx::App& app) {
  std::string comspec = app.env.get("COMSPEC");
  if (comspec.empty()) {
    std::string shell = app.env.get("SHELL");
    if (is_file(app, shell)) return shell;
    return std::string("/bin/sh");
  }
  // An absolute path that names no file is not refused here; it still gets a try as a DOS name
  // below.
  if (comspec.front() == '/' && is_file(app, comspec)) return comspec;
  rt::ResolvedName name = app.files.resolve(comspec);
  if (name.kind == rt::ResolvedName::Kind::Path && is_file(app, name.host_path)) return name.host_path;
  return std::nullopt;
}

void DOS_SHELL(ctx::App& app) {
  std::optional<std::string> program = command_processor(app);
  if (!program) {
    app.sound.tone(200, 3);
    return;
  }
  std::string saved = app.screen.save_all();
  app.screen.show_cursor(true);
  std::string before = app.screen.set_color(app.g.startcolor);
  app.screen.clear_all();
  app.screen.refresh();
  {
    // The inner block ends the loan, so the terminal is resumed before the cursor, colour and
    // picture are restored.
    LentTerminal lent(app.terminal);
    ctx::attempt(app, [&] { run_child(*program, app.files.host_cwd()); });
  }
  app.screen.show_cursor(false);
  app.screen.set_color(before);
  app.screen.restore_all(saved);
  app.screen.repaint();
  ctx::MAIN_UPDAT(app);
}

}  // namespace kelv::app
