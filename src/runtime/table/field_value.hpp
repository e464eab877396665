#pragma once
// How values are stored in a field's bytes: C left-aligned and blank-padded, N right-
// aligned digits, D as YYYYMMDD, L as T or F (blank before the first replace).

#include <string_view>

#include "runtime/table/field.hpp"

namespace kelv::rt {

// Stores text into the field's bytes inside record (the whole record buffer). C text is
// cut to the width; N text is trimmed and right-aligned, and raises a Database error
// when it does not fit; L takes T, t, Y, y as true and anything else as false (an empty
// text leaves the field blank); D takes the text as YYYYMMDD, cut to 8, unchecked. Memo
// fields take the block pointer bytes here (the text itself goes to the memo file).
void store_field_text(const Field& field, std::string_view text, char* record);

// Stores a number with the field's decimals; raises a Database error when it does not
// fit the width.
void store_field_number(const Field& field, double value, char* record);

// The truth of a logical field's bytes; a blank (never replaced) field is false.
inline bool logical_value(std::string_view bytes) {
  return !bytes.empty() && (bytes[0] == 'T' || bytes[0] == 't' || bytes[0] == 'Y' || bytes[0] == 'y');
}

}  // namespace kelv::rt
