// Expression texts as filters and index keys take them: the first byte picks a record of
// the fields below, the rest is the text. Parsing, evaluating and key making may raise
// rt::Error; anything else (a crash, a stack overflow, a sanitizer report) is a fault.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/error/error.hpp"
#include "runtime/expr/expression.hpp"
#include "runtime/expr/record_key.hpp"
#include "runtime/expr/record_scope.hpp"

using namespace kelv::rt;

namespace {

const std::vector<expr::FieldSlot>& fields() {
  static const std::vector<expr::FieldSlot> slots = {
      {"AGENCY_NAM", 1, 25, 'C'}, {"FREQUENCY", 26, 10, 'C'}, {"FREQ_NUM", 36, 8, 'N'},
      {"PRINT", 44, 1, 'L'},      {"DAY", 45, 8, 'D'},
  };
  return slots;
}

constexpr std::string_view kRecords[] = {
    " FIRE DEPT                154.430     154.43T19991231",
    "*                                                    ",
    " \x1a\"'\r\n                   ******      -1e308 ?        ",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view record = kRecords[data[0] % std::size(kRecords)];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    expr::RecordScope scope(fields());
    scope.set_record(record);
    expr::Expression e = expr::Expression::parse(text, scope);
    e.evaluate();
    e.test();
  } catch (const Error&) {
  }
  try {
    expr::RecordKey key(text, fields(), 53);
    key.key_of(record);
  } catch (const Error&) {
  }
  return 0;
}
