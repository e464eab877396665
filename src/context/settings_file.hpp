#pragma once
// The settings file KELV35.CFG in the start-up directory: twelve memory variables VAR1
// ... VAR12 carrying DRIVENUM, DRIVE, PATH, DBFFILE, S_INDEX1 ... S_INDEX6, INUSE and
// GROUP_OPEN. SAVE_SET and REST_SET (shell.hpp) write and erase it.

#include "context/app.hpp"

namespace kelv::ctx {

inline constexpr const char* kSettingsFile = "KELV35.CFG";

// Copies the settings file's variables into the globals. Raises ErrorKind::Undefined
// when one of the twelve is missing, ErrorKind::Open when the file cannot be opened,
// ErrorKind::Expression for a value of the wrong type (VAR1 is a number or a text, which
// stands for a drive without a number), and the memory-file reader's error for a file
// that does not parse.
void read_settings(App& app);

}  // namespace kelv::ctx
