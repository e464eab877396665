/*
 * Turns a drive text into its number by its first two characters: "C:" gives 3, while an empty
 * text, lower case or letters past G leave it unset.
 */
#include "context/services.hpp"

namespace kelv::ctx {

bool DRIVELINE(App& app, const std::string& drive) {
  app.g.drivenum.reset();
  for (int n = 1; n <= 7; ++n) {
    const std::string letter{char('A' + n - 1), ':'};
    if (drive.compare(0, letter.size(), letter) == 0) {
      app.g.drivenum = n;
      break;
    }
  }
  return true;
}

}  // namespace kelv::ctx
