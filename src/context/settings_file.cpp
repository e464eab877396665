#include "context/settings_file.hpp"

#include <source_location>

#include "context/notices.hpp"
#include "context/services.hpp"
#include "runtime/error/error.hpp"
#include "runtime/memvar/memory_file.hpp"

namespace kelv::ctx {

namespace {

using rt::memvar::Variable;

const rt::Value& find(const std::vector<Variable>& vars, const std::string& name,
                      std::source_location where = std::source_location::current()) {
  for (const Variable& v : vars)
    if (v.name == name) return v.value;
  rt::raise({.kind = rt::ErrorKind::Undefined,
             .description = "variable not found",
             .operation = "RESTORE",
             .values = {name}},
            where);
}

const std::string& text(const std::vector<Variable>& vars, const std::string& name,
                        std::source_location where = std::source_location::current()) {
  return find(vars, name, where).as_text(where);
}

}  // namespace

void read_settings(App& app) {
  Globals& g = app.g;
  std::vector<Variable> vars = rt::memvar::restore(app.fs, app.files.host_path(kSettingsFile, "RESTORE"));
  const rt::Value& var1 = find(vars, "VAR1");
  if (var1.type() == rt::ValueType::Character) {
    g.drivenum.reset();
  } else {
    // A number no drive can have (another program's file) means no drive, not a crash.
    double n = var1.as_number();
    g.drivenum = (n >= 0 && n <= 26) ? int(n) : -1;
  }
  g.drive = text(vars, "VAR2");
  g.path = text(vars, "VAR3");
  g.dbffile = text(vars, "VAR4");
  g.s_index[0] = text(vars, "VAR5");
  g.s_index[1] = text(vars, "VAR6");
  g.s_index[2] = text(vars, "VAR7");
  g.s_index[3] = text(vars, "VAR8");
  g.s_index[4] = text(vars, "VAR9");
  g.s_index[5] = text(vars, "VAR10");
  g.inuse = text(vars, "VAR11");
  g.group_open = text(vars, "VAR12");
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
  rt::memvar::save(app.fs, app.files.host_path(kSettingsFile, "SAVE"), vars, "VAR");
  app.keyboard.inkey(2);
}

void REST_SET(App& app) { app.files.erase(kSettingsFile); }

}  // namespace kelv::ctx
