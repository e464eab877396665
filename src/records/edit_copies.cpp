// AUTOSTOR and AUTOREP: the memory-variable copies of a record's fields and their
// write-back.
#include <cstdlib>

#include "records/records.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::records {

namespace {

// Types not listed count as Character, memo included, so AUTOSTOR and AUTOREP test for Memo
// themselves before relying on this mapping.
rt::ValueType value_type(rt::FieldType type) {
  switch (type) {
    case rt::FieldType::Numeric: case rt::FieldType::Float: return rt::ValueType::Numeric;
    case rt::FieldType::Logical: return rt::ValueType::Logical;
    case rt::FieldType::Date: return rt::ValueType::Date;
    default: return rt::ValueType::Character;
  }
}

// Cuts the eight stored digits by position: "19870412" gives year 1987, month 4, day 12. Blank or
// shorter bytes give the empty date.
rt::Date stored_date(std::string_view yyyymmdd) {
  const std::string digits(yyyymmdd);
  if (rt::trim_view(digits).empty() || digits.size() < 8) return {};
  return rt::Date::from_calendar({std::atoi(digits.substr(0, 4).c_str()), std::atoi(digits.substr(4, 2).c_str()),
                                  std::atoi(digits.substr(6, 2).c_str())});
}

rt::Value field_value(const rt::WorkArea& area, std::size_t i) {
  const rt::Field& f = area.field(i);
  switch (value_type(f.type)) {
    // strtod reads a numeric field left blank as 0, the same value blank_value gives.
    case rt::ValueType::Numeric: return rt::Value::number(std::strtod(area.text(i).c_str(), nullptr));
    case rt::ValueType::Logical: return rt::Value::logical(area.logical(i));
    case rt::ValueType::Date: return rt::Value::date(stored_date(area.raw(i)));
    default: return rt::Value::text(area.text(i));
  }
}

// Blanks as wide as the field, 0, the empty date or false.
rt::Value blank_value(const rt::Field& f) {
  switch (value_type(f.type)) {
    case rt::ValueType::Numeric: return rt::Value::number(0);
    case rt::ValueType::Logical: return rt::Value::logical(false);
    case rt::ValueType::Date: return rt::Value::date(rt::Date());
    default: return rt::Value::text(std::string(f.width, ' '));
  }
}

// The text as a character field of this width stores it.
bool stores_as(std::string_view bytes, const std::string& text) {
  // Text as long as the field or longer is compared only over the field's width: "ABCDE" in a
  // field of 3 counts as stored when the field holds "ABC".
  if (text.size() >= bytes.size()) return bytes == std::string_view(text).substr(0, bytes.size());
  // Shorter text must be followed by nothing but blanks: "AB" matches a field holding "AB " but
  // not "ABC".
  return bytes.substr(0, text.size()) == text && rt::trim_view(bytes.substr(text.size())).empty();
}

// The switch goes by the value's type, not the field's; AUTOREP passes only values whose type
// agrees with the field.
void write_back(rt::WorkArea& area, std::size_t i, const rt::Value& v) {
  const rt::Field& f = area.field(i);
  switch (v.type()) {
    case rt::ValueType::Numeric: area.replace_number(i, v.as_number()); break;
    case rt::ValueType::Logical: area.replace(i, v.as_logical() ? "T" : "F"); break;
    case rt::ValueType::Date: area.replace(i, rt::stored_text(v.as_date())); break;
    default:
      // A field that already holds the text is left alone: no write, no index update.
      if (f.type != rt::FieldType::Character || !stores_as(area.raw(i), v.as_text())) area.replace(i, v.as_text());
      break;
  }
}

}  // namespace

std::string AUTOSTOR(ctx::App& app, const rt::Value& whatdo) {
  const rt::WorkArea& area = app.areas.current();
  // Only a logical true copies the record; false or a value of another type gives blanks.
  const bool from_record = whatdo.type() == rt::ValueType::Logical && whatdo.as_logical();
  for (std::size_t i = 0; i < area.field_count(); ++i) {
    const rt::Field& f = area.field(i);
    if (f.type == rt::FieldType::Memo) continue;
    app.vars.declare(f.name, from_record ? field_value(area, i) : blank_value(f));
  }
  return "";
}

std::string AUTOREP(ctx::App& app) {
  rt::WorkArea& area = app.areas.current();
  for (std::size_t i = 0; i < area.field_count(); ++i) {
    const rt::Field& f = area.field(i);
    // A variable whose type no longer agrees with its field is passed over, so the field keeps
    // what it holds.
    if (f.type == rt::FieldType::Memo || app.vars.type(f.name) != value_type(f.type)) continue;
    write_back(area, i, app.vars.get(f.name));
  }
  return "";
}

}  // namespace kelv::records
