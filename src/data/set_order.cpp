// SETORDER1 and SETORDER2: the controlling index chosen from a field name.
#include "data/data.hpp"
#include "data/frequency_indexes.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

// Gives the field's 1-based place in kOrdered, ignoring case and outer blanks: " city " gives 4,
// and a name not listed gives 1.
int order_for_field(const std::string& field) {
  static constexpr const char* kOrdered[] = {"AGENCY_NAM", "FREQUENCY", "CALLSIGN", "CITY", "GROUP", "POSITION"};
  const std::string name = rt::dos_upper(rt::alltrim(field));
  for (int i = 0; i < 6; ++i)
    if (name == kOrdered[i]) return i + 1;
  return 1;
}

// Pass 0 only notes the field. Pass 1 uses it when both passes name the same one: "CITY" then
// "GROUP" sets order 1.
void SETORDER1(ctx::App& app, int pass, const std::string& field, OrderNotes& notes) {
  if (pass == 0) {
    notes.pass0 = field;
  } else if (pass == 1) {
    notes.pass1 = field;
    set_order(app, notes.pass0 == notes.pass1 ? order_for_field(field) : 1);
  }
}

void SETORDER2(ctx::App& app, const std::string& srch_type) { set_order(app, order_for_field(srch_type)); }

}  // namespace kelv::data
