/*
 * Makes fixed-width index keys in one of two ways: by copying field bytes when the key is a plain
 * join of text fields, or by evaluating the expression and fitting the result to the width. The
 * constructor measures that width on a blank record and settles whether copying is possible.
 */
#include "runtime/expr/record_key.hpp"

#include <algorithm>
#include <cstring>

#include "runtime/error/error.hpp"

namespace kelv::rt::expr {

namespace {

std::string_view key_text(Expression& e) {
  const Value v = e.evaluate();
  if (v.type != Type::Text) {
    ErrorInfo info;
    info.kind = ErrorKind::Expression;
    info.description = std::string("index key is not text but ") + type_name(v.type);
    info.values = {e.text()};
    raise(std::move(info));
  }
  return v.text;
}

Expression parse_in(std::string_view text, RecordScope& scope) { return Expression::parse(text, scope); }

}  // namespace

RecordKey::RecordKey(std::string_view key_expression, std::vector<FieldSlot> fields,
                     std::size_t record_length)
    : scope_(std::move(fields)), expression_(parse_in(key_expression, scope_)) {
  const std::string blank(record_length, ' ');
  scope_.set_record(blank);
  width_ = key_text(expression_).size();
  // `blank` is local, so the scope must let go of it before the constructor ends.
  scope_.set_record({});
  joined_ = expression_.joined_record_texts();
  std::size_t joined_width = 0;
  for (const RecordText& f : joined_) {
    joined_width += f.width;
    joined_end_ = std::max(joined_end_, f.offset + f.width);
  }
  // Widths disagree when a field reaches past the blank record: fields of 10 and 4 bytes sum to
  // 14, but give 12 if the last lies half outside. Such keys are evaluated instead.
  if (joined_width != width_) joined_.clear();
  else fitted_.resize(width_);
}

void RecordKey::copy_key(std::string_view record, char* out) const {
  for (const RecordText& f : joined_) {
    std::memcpy(out, record.data() + f.offset, f.width);
    out += f.width;
  }
}

std::string_view RecordKey::key_of(std::string_view record) {
  // A shorter record would be read past its end by copy_key, so it is evaluated and padded.
  if (!joined_.empty() && record.size() >= joined_end_) {
    copy_key(record, fitted_.data());
    return fitted_;
  }
  scope_.set_record(record);
  const std::string_view key = key_text(expression_);
  if (key.size() == width_) return key;
  fitted_.assign(key.substr(0, width_));
  fitted_.resize(width_, ' ');
  return fitted_;
}

}  // namespace kelv::rt::expr
