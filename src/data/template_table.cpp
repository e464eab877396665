/*
 * Builds an empty table in two steps: fill_structure writes one record per field into a transient
 * structure table, and create_from_structure turns that file into the table. The current work area
 * holds the structure table only while it is filled, and is closed before the second step reads
 * the file.
 */
#include "data/template_table.hpp"

#include "context/attempt.hpp"
#include "data/frequency_file.hpp"
#include "runtime/table/structure_table.hpp"

namespace kelv::data {

namespace {

constexpr const char* kTemplate = "TEMPLATE.MDF";

void fill_structure(rt::WorkArea& area, const std::vector<rt::FieldSpec>& fields) {
  const auto name = std::size_t(area.field_index("FIELD_NAME"));
  const auto type = std::size_t(area.field_index("FIELD_TYPE"));
  const auto len = std::size_t(area.field_index("FIELD_LEN"));
  for (const rt::FieldSpec& f : fields) {
    area.append_blank();
    area.replace(name, f.name);
    // The enumerator's value is itself the type letter, so the cast gives the one-character text.
    area.replace(type, std::string(1, char(f.type)));
    area.replace_number(len, f.width);
  }
}

}  // namespace

bool create_through_template(ctx::App& app, const std::vector<rt::FieldSpec>& fields, const std::string& dos_name) {
  rt::WorkArea& area = app.areas.current();
  area.close();
  const std::string structure = host(app, kTemplate);
  bool made = false;
  try {
    area.create(app.fs, structure, rt::structure_table_fields());
    fill_structure(area, fields);
    area.close();
    made = ctx::attempt(app, [&] { rt::create_from_structure(app.fs, structure, host(app, dos_name)); });
  } catch (...) {
    area.close();
    app.files.erase(kTemplate);
    throw;
  }
  area.close();
  app.files.erase(kTemplate);
  return made;
}

}  // namespace kelv::data
