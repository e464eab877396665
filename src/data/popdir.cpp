// POPDIR: a pick list of the files matching a pattern, in a box sized to them.
#include "data/data.hpp"

namespace kelv::data {

std::string POPDIR(ctx::App& app, const std::string& skeleton, const std::string& shad_col,
                   const std::string& draw_col) {
  if (skeleton.empty()) return "";
  const std::vector<std::string> names = app.files.list(skeleton);
  if (names.empty()) return "";
  const int half = (int(names.size()) + 1) / 2;  // n / 2, halves rounded up
  const int top = std::max(6, 12 - half);
  const int bottom = std::min(18, 13 + half);
  app.ui.WINDOW(top, 33, bottom, 47, shad_col, draw_col, "temp");
  const int choice = app.picks.run(top + 1, 34, bottom - 1, 46, names, "POPDIR");
  app.ui.WINDKILL(top, 33, bottom, 47, "temp");
  return choice > 0 ? names[std::size_t(choice - 1)] : "";
}

}  // namespace kelv::data
