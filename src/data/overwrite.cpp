// OVERWRITE: may an existing output file be replaced?
#include "data/conversion.hpp"

namespace kelv::data {

std::string OVERWRITE(ctx::App& app, const std::string& outfile) {
  const ctx::Globals& g = app.g;
  std::string answer;
  // Taken as typed: only an upper-case Y or N ends the question.
  while (answer != "Y" && answer != "N") {
    app.sound.tone(200, 3);
    answer = "N";
    const std::string question = "Overwrite " + outfile + " ? (Y/N)";
    const rt::Arg typed =
        app.ui.POPONE({.text = question, .field = answer, .shadow = g.shadow, .color = g.maincolor, .hold = "error"});
    const auto* text = std::get_if<std::string>(&typed);
    answer = text ? *text : std::string();
  }
  return answer;
}

}  // namespace kelv::data
