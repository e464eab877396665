/*
 * Asks for the input and output names of a conversion, checks both and shows the notice that
 * stands during the work. Results travel in the caller's ConversionFiles, where each name is
 * stored before it is checked, so a false return can leave names filled in. Both questions come
 * before the first check on disk.
 */
#include "data/conversion_steps.hpp"

#include "context/notices.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

constexpr const char* kConvertPrompt = "Enter The File To Convert (Without The Extension) :";
constexpr const char* kCreatePrompt = "Enter The File To Create (Without The Extension) :";

// Asks `prompt` in a box of `width` blanks at row 9 (hold "getfile").
std::string ask_file_name(ctx::App& app, const char* prompt, int width, const char* extension) {
  const std::string name = rt::alltrim(ctx::ask(app, prompt, width, 9, "getfile"));
  // An empty answer stays empty instead of becoming a bare extension, since the caller tests for
  // empty to stop. The extension is appended as it stands, so it must bring its own dot.
  return name.empty() ? name : name + extension;
}

// The low tone and `text` for up to 3 seconds at row 9.
void refuse(ctx::App& app, const std::string& text) {
  const ctx::Globals& g = app.g;
  app.sound.tone(200, 3);
  app.ui.POPONE({.text = text,
                 .shadow = g.shadow,
                 .color = g.maincolor,
                 .hold = "error",
                 .then = ui::PopOneThen::WaitForKey,
                 .seconds = 3});
}

bool files_ready(ctx::App& app, ConversionFiles& files, const FileAsked& out) {
  if (!app.files.file_exists(files.infile)) {
    refuse(app, "Data File Not Found");
    return false;
  }
  // Asked before the overwrite question, so nobody confirms replacing a file that cannot be
  // written; a null refusal skips the check.
  if (out.refusal) {
    if (const std::string why = out.refusal(app, files.outfile); !why.empty()) {
      refuse(app, why);
      return false;
    }
  }
  if (app.files.file_exists(files.outfile)) {
    files.answer = OVERWRITE(app, files.outfile);
    // Only "N" stops here. When the output does not exist, the answer keeps its earlier value.
    if (files.answer == "N") return false;
  }
  return true;
}

}  // namespace

bool ask_conversion_files(ctx::App& app, ConversionFiles& files, FileAsked in, FileAsked out) {
  files.infile = ask_file_name(app, kConvertPrompt, in.width, in.extension);
  if (files.infile.empty()) return false;
  files.outfile = ask_file_name(app, kCreatePrompt, out.width, out.extension);
  if (files.outfile.empty()) return false;
  return files_ready(app, files, out);
}

void show_converting(ctx::App& app, const ConversionFiles& files) {
  const ctx::Globals& g = app.g;
  app.sound.tone(2000, 0.3);
  const std::string converting = "Converting " + files.infile + " To " + files.outfile;
  app.ui.POPONE(
      {.text = converting, .shadow = g.shadow, .color = g.menucolor, .hold = "error", .then = ui::PopOneThen::Stand});
}

}  // namespace kelv::data
