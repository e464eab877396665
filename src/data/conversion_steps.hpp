#pragma once
// The steps every conversion starts with: the two file names, the checks of the input
// and the output, and the standing "Converting" notice.

#include <string>

#include "data/conversion.hpp"

namespace kelv::data {

// What a conversion asks for one of its files: the width of its box, its extension and,
// for a file it writes, why a name cannot be written ("" when it can).
struct FileAsked {
  int width;
  const char* extension;
  std::string (*refusal)(ctx::App& app, const std::string& name) = nullptr;
};
// INFILE and OUTFILE asked in turn (the trimmed answer with the extension appended),
// then checked: false when an answer was empty, after the low tone and "Data File Not
// Found" when INFILE does not exist, after the low tone and the refusal's message when
// OUTFILE cannot be written, or when OUTFILE exists and OVERWRITE (kept in ANSWER) says
// "N".
bool ask_conversion_files(ctx::App& app, ConversionFiles& files, FileAsked in, FileAsked out);

// The high tone and "Converting INFILE To OUTFILE" left standing at row 9.
void show_converting(ctx::App& app, const ConversionFiles& files);

}  // namespace kelv::data
