// The DOS shell of the quit menu: which program runs, in which folder, and the screen
// and status line afterwards.
#include <filesystem>
#include <fstream>

#include "app/dos_shell.hpp"
#include "errors/errors.hpp"
#include "runtime/error/error.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "shell_fixture.hpp"

namespace kelv::app {
namespace {

namespace fs = std::filesystem;
using rt::key::kEnter;

// Puts real shell scripts on the test's C: drive and reads back what they leave there, so the
// tests see an actual program run.
struct DosShellTest : ShellTest {
  // A small command processor: notes where it ran and deletes a file, as a user might.
  std::string script(const std::string& name, fs::perms perms = fs::perms::owner_all) {
    std::string path = (t.drive_c.path() / name).string();
    // The first line of ran.txt is the folder the script ran in. With -f, rm also succeeds when
    // there is no BIG.DAT.
    std::ofstream(path) << "#!/bin/sh\npwd > ran.txt\nrm -f BIG.DAT\n";
    // The default permissions include execution; a caller that leaves it out gets a program that
    // exists but cannot start.
    fs::permissions(path, perms);
    return path;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(t.file(name));
    std::string line;
    // For a missing file line stays empty, so a script that never ran fails the comparison instead
    // of throwing.
    std::getline(in, line);
    return line;
  }
};

// The steps build on each other: each adds or replaces one variable and leaves the others set.
TEST_F(DosShellTest, CommandProcessorFromComspecThenShellThenBinSh) {
  std::string host = script("SHELL.SH");
  EXPECT_EQ(command_processor(app), "/bin/sh");
  app.env.set("SHELL", host);
  EXPECT_EQ(command_processor(app), host);
  app.env.set("COMSPEC", "C:\\shell.sh");
  EXPECT_EQ(command_processor(app), host) << "a DOS name, found without regard to case";
  app.env.set("COMSPEC", host);
  EXPECT_EQ(command_processor(app), host);
  app.env.set("COMSPEC", "C:\\COMMAND.COM");
  // SHELL still names a working script at this point, so an empty answer shows that COMSPEC alone
  // is consulted.
  EXPECT_EQ(command_processor(app), std::nullopt) << "no fallback once COMSPEC is set";
}

TEST_F(DosShellTest, ShellFromTheQuitMenuRunsInTheStartFolderAndRedrawsTheStatusLine) {
  start();
  app.env.set("COMSPEC", script("SHELL.SH"));
  std::ofstream(t.file("BIG.DAT")) << std::string(1 << 20, 'x');
  // Keys are queued before MAINMENU starts, since the call reads them as it runs. Left wraps from
  // the first prompt to Quit, and Down goes from Quit to Shell.
  t.terminal.type({rt::key::kLeft, kEnter, rt::key::kDown, kEnter});  // quit menu, Shell
  std::string before_shell;
  // F2 comes after the keys that run the shell, so before_shell holds the screen as redrawn once
  // the script has finished.
  app.keyboard.bind(kF2, [&](const rt::HotKeyCall&) { before_shell = app.screen.dump(); });
  t.terminal.type({kF2, kEnter, kEnter});  // look, then Quit
  MAINMENU(app);
  EXPECT_EQ(fs::path(read("ran.txt")), t.start) << "the DOS current directory";
  // Shows that the script ran to its last command and worked in the folder that held the file.
  EXPECT_FALSE(fs::exists(t.file("BIG.DAT")));
  EXPECT_FALSE(t.terminal.suspended()) << "the terminal is taken back";
  EXPECT_NE(before_shell.find("For The Demanding Listener"), std::string::npos) << before_shell;
  EXPECT_NE(before_shell.find(" Bytes"), std::string::npos);
  EXPECT_FALSE(app.screen.cursor_visible());
  EXPECT_TRUE(app.sound.tones().empty());
}

TEST_F(DosShellTest, NoCommandProcessorGivesTheLowToneAndRunsNothing) {
  start();
  app.env.set("COMSPEC", "C:\\COMMAND.COM");
  // Taken before the call, so that the comparison at the end covers the whole screen.
  const std::string screen = app.screen.save_all();
  DOS_SHELL(app);
  EXPECT_EQ(app.sound.tones(), std::vector<rt::Tone>{(rt::Tone{200, 3})});
  EXPECT_EQ(app.screen.save_all(), screen);
}

TEST_F(DosShellTest, ProgramThatCannotStartRaisesAMiscellaneousError) {
  start();
  app.env.set("COMSPEC", script("NOEXEC.SH", fs::perms::owner_read | fs::perms::owner_write));
  // Caught by hand because the test looks inside the error; EXPECT_THROW would check only its
  // type.
  try {
    DOS_SHELL(app);
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.kind(), rt::ErrorKind::Misc);
    EXPECT_EQ(e.info().dos_error, 5) << "access denied";
  }
  // The terminal must come back on the failing path too, or the error could not be shown on it.
  EXPECT_FALSE(t.terminal.suspended());
}

TEST_F(DosShellTest, ProgramThatCannotStartShowsTheDosErrorAndEndsAfterAKey) {
  start();
  // With the error handler installed, the failure of the test before now ends in ProgramEnd
  // instead of reaching the caller as rt::Error.
  errors::ERRORSYS(app);
  app.env.set("COMSPEC", script("NOEXEC.SH", fs::perms::owner_read | fs::perms::owner_write));
  t.terminal.type({'k'});
  EXPECT_THROW(DOS_SHELL(app), rt::ProgramEnd);
  EXPECT_EQ(t.terminal.text(), "5");
  // The single queued key must be gone, which tells a real wait from an immediate end.
  EXPECT_EQ(t.terminal.keys_left(), 0u) << "the key was waited for";
  EXPECT_EQ(app.screen.cursor_row(), 1) << "the shell's prompt comes on a fresh line";
}

}  // namespace
}  // namespace kelv::app
