#pragma once
// A scope over the fields of one record layout: a name that is a field (in any case)
// reads that field of the record last given to set_record; any other name is passed to
// the scope of variables, as an unaliased name means the field when one exists.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/scope.hpp"

namespace kelv::rt::expr {

// Where one field lies in the record bytes (the deletion flag byte is offset 0).
struct FieldSlot {
  std::string name;
  std::size_t offset = 0;
  std::size_t width = 0;
  char type = 'C';  // C and D read as text as stored, N as a number, L as a logical
};

class RecordScope final : public Scope {
 public:
  // `variables` may be null: then only field names are known.
  explicit RecordScope(std::vector<FieldSlot> fields, Scope* variables = nullptr);
  RecordScope(const RecordScope&) = delete;
  RecordScope& operator=(const RecordScope&) = delete;

  // The record the bound fields read from now on. The bytes must outlive its use and be
  // at least as long as the layout; a shorter record reads as blanks past its end.
  void set_record(std::string_view record) { record_ = record; }
  std::string_view record() const { return record_; }

  Accessor bind(std::string_view name) override;
  std::optional<RecordText> record_text(std::string_view name) override;
  const std::vector<FieldSlot>& fields() const { return fields_; }

 private:
  std::vector<FieldSlot> fields_;
  Scope* variables_;
  std::string_view record_;
};

}  // namespace kelv::rt::expr
