// GETNAME: a fresh name for a comment file in the data directory.
#include "data/data.hpp"

namespace kelv::data {

namespace {

// The first two characters of INUSE and the time of day as hhmmss, then ".CMT".
std::string name_at(const std::string& inuse, const rt::TimeOfDay& t) {
  std::string time = rt::time_text(t);
  std::erase(time, ':');
  return inuse.substr(0, 2) + time + ".CMT";
}

}  // namespace

std::string GETNAME(ctx::App& app) {
  for (;;) {
    std::string name = name_at(app.g.inuse, app.clock.local_time());
    if (!app.files.file_exists(app.g.drive + app.g.path + name)) return name;
    // Names change once a second: wait for the clock to move on.
    app.clock.sleep_ms(100);
  }
}

}  // namespace kelv::data
