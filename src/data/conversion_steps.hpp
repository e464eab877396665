#pragma once
// The steps every conversion starts with: the two file names, the checks of the input
// and the output, and the standing "Converting" notice.

#include <string>

#include "data/conversion.hpp"

namespace kelv::data {

// Asks `prompt` in a box of `width` blanks at row 9 (hold "getfile"); the trimmed answer
// with `extension` appended, or "" when it was empty.
std::string ask_file_name(ctx::App& app, const char* prompt, int width, const char* extension);

// The prompts of the two names.
inline constexpr const char* kConvertPrompt = "Enter The File To Convert (Without The Extension) :";
inline constexpr const char* kCreatePrompt = "Enter The File To Create (Without The Extension) :";

// False, after the low tone and "Data File Not Found", when INFILE does not exist, or when
// OUTFILE exists and OVERWRITE (kept in ANSWER) says "N".
bool files_ready(ctx::App& app, ConversionFiles& files);

// The high tone and "Converting INFILE To OUTFILE" left standing at row 9.
void show_converting(ctx::App& app, const ConversionFiles& files);

}  // namespace kelv::data
