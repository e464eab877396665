/*
 * Builds the program's pop-up boxes by filling in toolkit calls with the shared SHADOW and
 * MENUCOLOR settings. Boxes that return at once refresh the screen themselves; the others leave
 * that to the key wait. Input replies pass through one converter to become plain text.
 */
#include "context/notices.hpp"

namespace kelv::ctx {

namespace {

// A reply holding no text becomes "", so callers cannot tell it from an empty answer.
std::string answer(const rt::Arg& v) {
  const auto* text = std::get_if<std::string>(&v);
  return text ? *text : std::string();
}

// The result is a view into the globals or the caller's text, so use it before either changes.
std::string_view or_menucolor(const ctx::App& app, std::string_view color) {
  return color.empty() ? std::string_view(app.g.menucolor) : color;
}

}  // namespace

void notice(ctx::App& app, std::string_view text, int row, std::string_view hold, std::string_view color) {
  app.ui.POPONE({.text = text,
                 .row = row,
                 .shadow = app.g.shadow,
                 .color = or_menucolor(app, color),
                 .hold = hold,
                 .then = ui::PopOneThen::StandGivingColor});
  // The caller goes on to long work: the notice must be on the terminal while it runs.
  app.screen.refresh();
}

void timed_notice(ctx::App& app, std::string_view text, int row, std::string_view hold, double seconds,
                  std::string_view color) {
  app.ui.POPONE({.text = text,
                 .row = row,
                 .shadow = app.g.shadow,
                 .color = or_menucolor(app, color),
                 .hold = hold,
                 .then = ui::PopOneThen::WaitForKey,
                 .seconds = seconds});
}

// The type of the field picks the form: width 12 goes in as the number 12.0, a preset as text.
std::string ask(ctx::App& app, std::string_view text, int width, int row, std::string_view hold) {
  return answer(app.ui.POPONE(
      {.text = text, .field = double(width), .row = row, .shadow = app.g.shadow, .color = app.g.menucolor, .hold = hold}));
}

std::string ask(ctx::App& app, std::string_view text, const std::string& preset, int row,
                std::string_view hold) {
  return answer(app.ui.POPONE(
      {.text = text, .field = preset, .row = row, .shadow = app.g.shadow, .color = app.g.menucolor, .hold = hold}));
}

void message_box(ctx::App& app, const std::vector<std::string>& lines, std::string_view hold) {
  // A hold array whose first element is a text is what turns the menu into a box.
  app.ui.POPMENU(lines, app.g.shadow, app.g.menucolor, hold, {rt::Arg(std::string("HOLD"))});
  // No key wait follows here, so without this the box could stay unseen during later work.
  app.screen.refresh();
}

}  // namespace kelv::ctx
