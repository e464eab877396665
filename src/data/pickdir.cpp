// PICKDIR and DRIVE_RST: the Drive / Path dialogue.
#include "context/notices.hpp"
#include "context/services.hpp"
#include "data/data.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

constexpr std::string_view kDrives[] = {"A:", "B:", "C:", "D:", "E:", "F:", "G:"};

// The entry: DRIVE, then PATH padded to 58, in a 20-column field that scrolls sideways
// and clears when the first key is not a cursor key. False when Esc ended the read.
bool read_entry(ctx::App& app, std::string& entry) {
  ctx::Globals& g = app.g;
  std::string path = g.path;
  if (path.size() < 58) path.resize(58, ' ');
  // With a two-character drive the entry is 60 characters long, so a path longer than the present
  // one can be typed into the 20-column field.
  entry = g.drive + path;
  app.screen.show_cursor(true);
  app.ui.WINDOW(9, 20, 11, 60, g.shadow, g.menucolor, "path_hold");
  app.screen.say(10, 23, "Enter Path  : ");
  app.reader.get(10, 38, entry, "@KS20", "ENTRY");
  const int key = app.reader.read("PICKDIR");
  app.ui.WINDKILL(9, 20, 11, 60, "path_hold");
  app.screen.show_cursor(false);
  return key != rt::key::kEsc;
}

bool names_a_drive(const std::string& entry) {
  for (const std::string_view drive : kDrives)
    if (entry.find(drive) != std::string::npos) return true;
  return false;
}

}  // namespace

void DRIVE_RST(ctx::App& app, const DataPlace& old) {
  app.g.drive = old.drive;
  app.g.path = old.path;
  app.g.drivenum = old.drivenum;
}

void PICKDIR(ctx::App& app) {
  ctx::Globals& g = app.g;
  // Taken before any global changes, so that each later refusal can put drive, path and number
  // back together. Esc in read_entry needs no restore, as nothing has been altered yet.
  const DataPlace old{g.drive, g.path, g.drivenum};
  std::string entry;
  if (!read_entry(app, entry)) return;

  // kDrives holds capitals only, so a typed "c:" is found only after this.
  entry = rt::dos_upper(entry);
  if (!names_a_drive(entry)) {
    DRIVE_RST(app, old);
    ctx::timed_notice(app, "Invalid Drive Specification", 9, "new_hold", 3);
    return;
  }
  g.drive = entry.substr(0, 2);
  ctx::DRIVELINE(app, g.drive);
  // The trim drops the padding and the path always ends in a backslash, because callers append
  // file names directly: "C:\DATA" gives "C:" and "\DATA\", and a bare "C:" gives "\".
  g.path = rt::alltrim(entry.substr(2));
  if (!g.path.ends_with('\\')) g.path += '\\';

  if (g.drivenum && *g.drivenum < 3) {
    const std::string insert = "Insert A Disk In Drive " + g.drive + " And Press A Key, ESC To Abort";
    const rt::Arg key = app.ui.POPONE({.text = insert,
                                       .shadow = g.shadow,
                                       .color = g.menucolor,
                                       .hold = "new_hold",
                                       .then = ui::PopOneThen::WaitForKey,
                                       .seconds = 0});
    // Only Esc gives up and restores the old place; any other result goes on to the directory
    // check.
    if (const double* code = std::get_if<double>(&key); code && int(*code) == rt::key::kEsc) {
      DRIVE_RST(app, old);
      return;
    }
  }
  // DOS finds the device NUL in every directory that exists, so "C:\DATA\NUL" tests for the
  // directory itself, even an empty one.
  if (!app.files.file_exists(g.drive + g.path + "NUL")) {
    app.sound.tone(200, 3);
    ctx::timed_notice(app, "Invalid Drive / Path Specification", 9, "new_hold", 3);
    DRIVE_RST(app, old);
  }
}

}  // namespace kelv::data
