#pragma once
// The forms of POPONE box the procedures show, by what they do, and POPMENU's message
// box, with shadow SHADOW, in MENUCOLOR unless a notice is given another colour.

#include <string>
#include <string_view>
#include <vector>

#include "context/app.hpp"

namespace kelv::ctx {

// A notice left standing at `row` (the caller's repaint removes it); returns at once.
// `color` "" is MENUCOLOR.
void notice(ctx::App& app, std::string_view text, int row, std::string_view hold, std::string_view color = {});
// A notice left standing that waits `seconds` (a key cuts it short).
void timed_notice(ctx::App& app, std::string_view text, int row, std::string_view hold, double seconds,
                  std::string_view color = {});
// An input box of `width` blanks, taken away afterwards; the answer at full width.
std::string ask(ctx::App& app, std::string_view text, int width, int row, std::string_view hold);
// An input box preset to `preset`.
std::string ask(ctx::App& app, std::string_view text, const std::string& preset, int row,
                std::string_view hold);
// The lines in a framed box centred on the screen, left standing; returns at once.
void message_box(ctx::App& app, const std::vector<std::string>& lines, std::string_view hold);

}  // namespace kelv::ctx
