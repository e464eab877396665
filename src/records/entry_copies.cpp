/*
 * Keeps editable texts of named memory variables and moves them both ways, so that a save sees
 * what was typed.
 */
#include "records/records.hpp"

namespace kelv::records {

EntryCopies::EntryCopies(ctx::App& app, std::vector<std::string> names)
    : app_(app), names_(std::move(names)), texts_(names_.size()) {}

void EntryCopies::take() {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const rt::Value v = app_.vars.get(names_[i]);
    texts_[i] = v.type() == rt::ValueType::Character ? v.as_text() : std::string();
  }
}

void EntryCopies::put() {
  for (std::size_t i = 0; i < names_.size(); ++i) app_.vars.declare(names_[i], rt::Value::text(texts_[i]));
}

// CTRLW stores from the variables, so the texts go out first.
void EntryCopies::store() {
  put();
  CTRLW(app_);
  take();
}

}  // namespace kelv::records
