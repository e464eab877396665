#pragma once
// The three forms of POPONE box the data files procedures show, all in MENUCOLOR with
// shadow SHADOW.

#include <string>
#include <string_view>

#include "app/app.hpp"

namespace kelv::data {

// A notice left standing at `row` (the caller's repaint removes it); returns at once.
void notice(app::App& app, std::string_view text, int row, std::string_view hold);
// A notice left standing that waits `seconds` (a key cuts it short).
void timed_notice(app::App& app, std::string_view text, int row, std::string_view hold, double seconds);
// An input box of `width` blanks, taken away afterwards; the answer at full width.
std::string ask(app::App& app, std::string_view text, int width, int row, std::string_view hold);
// An input box preset to `preset`.
std::string ask(app::App& app, std::string_view text, const std::string& preset, int row,
                std::string_view hold);

}  // namespace kelv::data
