#pragma once
// The key of an index: a text expression over the fields of a record (such as
// "agency_nam+frequency"), turned into fixed-width key bytes for any record.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/expression.hpp"
#include "runtime/expr/record_scope.hpp"

namespace kelv::rt::expr {

class RecordKey {
 public:
  // Parses `key_expression` over `fields`. The key width is the length of the key of a
  // blank record of `record_length` bytes. Raises an Expression error when the
  // expression does not parse or is not a text, an Undefined error for an unknown name.
  RecordKey(std::string_view key_expression, std::vector<FieldSlot> fields,
            std::size_t record_length);
  RecordKey(const RecordKey&) = delete;
  RecordKey& operator=(const RecordKey&) = delete;

  // The key of `record`, exactly width() bytes (blank-padded or cut); valid until the
  // next call.
  std::string_view key_of(std::string_view record);
  // Whether the key is the record's text fields joined by "+": then copy_key serves
  // several threads at once.
  bool copies_fields() const { return !joined_.empty(); }
  // For a key that copies_fields(), the key of a record of full length into width()
  // bytes at `out`.
  void copy_key(std::string_view record, char* out) const;
  std::size_t width() const { return width_; }
  const std::string& expression() const { return expression_.text(); }

 private:
  RecordScope scope_;
  Expression expression_;
  std::size_t width_ = 0;
  std::string fitted_;
  // Where the key is text fields joined by "+" (most keys are), the fields it copies in
  // order, so that a key costs a few copies and no evaluation; empty otherwise.
  std::vector<RecordText> joined_;
  std::size_t joined_end_ = 0;  // a record at least this long holds every joined field
};

}  // namespace kelv::rt::expr
