#include "context/settings_file.hpp"

#include <optional>
#include <source_location>

#include "context/attempt.hpp"
#include "context/notices.hpp"
#include "context/services.hpp"
#include "runtime/error/error.hpp"
#include "runtime/memvar/memory_file.hpp"

namespace kelv::ctx {

namespace {

using rt::memvar::Variable;

// A variable of the settings file, as a statement of the program reads it: one that is
// missing is an undefined variable, one of another type an expression error, both
// reported at the reading line.
const rt::Value& find(App& app, const std::vector<Variable>& vars, const std::string& name,
                      std::source_location where = std::source_location::current()) {
  const rt::Value* found = nullptr;
  attempt(
      app,
      [&] {
        for (const Variable& v : vars)
          if (v.name == name) {
            found = &v.value;
            return;
          }
        rt::raise({.kind = rt::ErrorKind::Undefined,
                   .description = "variable not found",
                   .operation = "RESTORE",
                   .values = {name}});
      },
      where);
  return *found;
}

std::string text(App& app, const std::vector<Variable>& vars, const std::string& name,
                 std::source_location where = std::source_location::current()) {
  const rt::Value& value = find(app, vars, name, where);
  std::string out;
  attempt(app, [&] { out = value.as_text(); }, where);
  return out;
}

}  // namespace

void read_settings(App& app) {
  Globals& g = app.g;
  std::vector<Variable> vars;
  // A file cut short lacks variables (undefined below); one that is no memory file at all
  // cannot be opened as one.
  attempt(app, [&] {
    std::string path = app.files.host_path(kSettingsFile, "RESTORE");
    std::optional<std::vector<Variable>> read = rt::memvar::restore_complete_part(app.fs, path);
    if (!read)
      rt::raise({.kind = rt::ErrorKind::Open,
                 .description = "not a memory file",
                 .operation = "RESTORE",
                 .values = {kSettingsFile}});
    vars = std::move(*read);
  });
  const rt::Value& var1 = find(app, vars, "VAR1");
  if (var1.type() == rt::ValueType::Character) {
    g.drivenum.reset();
  } else {
    // A number no drive can have (another program's file) means no drive, not a crash.
    double n = 0;
    attempt(app, [&] { n = var1.as_number(); });
    g.drivenum = (n >= 0 && n <= 26) ? int(n) : -1;
  }
  g.drive = text(app, vars, "VAR2");
  g.path = text(app, vars, "VAR3");
  g.dbffile = text(app, vars, "VAR4");
  g.s_index[0] = text(app, vars, "VAR5");
  g.s_index[1] = text(app, vars, "VAR6");
  g.s_index[2] = text(app, vars, "VAR7");
  g.s_index[3] = text(app, vars, "VAR8");
  g.s_index[4] = text(app, vars, "VAR9");
  g.s_index[5] = text(app, vars, "VAR10");
  g.inuse = text(app, vars, "VAR11");
  g.group_open = text(app, vars, "VAR12");
}

void SAVE_SET(App& app) {
  const Globals& g = app.g;
  std::vector<Variable> vars;
  vars.push_back({"VAR1", g.drivenum ? rt::Value::number(*g.drivenum) : rt::Value::text("")});
  const std::string* texts[] = {&g.drive, &g.path, &g.dbffile, &g.s_index[0], &g.s_index[1],
                                &g.s_index[2], &g.s_index[3], &g.s_index[4], &g.s_index[5],
                                &g.inuse, &g.group_open};
  for (std::size_t i = 0; i < std::size(texts); ++i)
    vars.push_back({"VAR" + std::to_string(i + 2), rt::Value::text(*texts[i])});

  notice(app, "Saving Set-up", 9, "grp_hold");
  attempt(app, [&] { rt::memvar::save(app.fs, app.files.host_path(kSettingsFile, "SAVE"), vars, "VAR"); });
  app.keyboard.inkey(2);
}

void REST_SET(App& app) { app.files.erase(kSettingsFile); }

}  // namespace kelv::ctx
