// FILES: whether every named file exists.
#include "data/data.hpp"

namespace kelv::data {

bool FILES(ctx::App& app, const std::vector<rt::Arg>& names) {
  for (const rt::Arg& name : names) {
    const auto* text = std::get_if<std::string>(&name);
    if (!text || !app.files.file_exists(*text)) return false;
  }
  return true;
}

}  // namespace kelv::data
