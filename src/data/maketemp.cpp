// MAKETEMP: a new, empty frequency table made from a structure table.
#include "context/attempt.hpp"
#include "data/data.hpp"
#include "data/frequency_layout.hpp"
#include "data/frequency_file.hpp"
#include "runtime/table/structure_table.hpp"

namespace kelv::data {

namespace {

constexpr const char* kTemplate = "TEMPLATE.MDF";

void fill_structure(rt::WorkArea& area) {
  const auto name = std::size_t(area.field_index("FIELD_NAME"));
  const auto type = std::size_t(area.field_index("FIELD_TYPE"));
  const auto len = std::size_t(area.field_index("FIELD_LEN"));
  for (const rt::FieldSpec& f : frequency_fields()) {
    area.append_blank();
    area.replace(name, f.name);
    area.replace(type, std::string(1, char(f.type)));
    area.replace_number(len, f.width);
  }
}

}  // namespace

void MAKETEMP(ctx::App& app, const std::string& infile) {
  rt::WorkArea& area = app.areas.current();
  area.close();
  const std::string structure = host(app, kTemplate);
  try {
    area.create(app.fs, structure, rt::structure_table_fields());
    fill_structure(area);
    area.close();
    ctx::attempt(app, [&] { rt::create_from_structure(app.fs, structure, host(app, infile)); });
  } catch (...) {
    area.close();
    app.files.erase(kTemplate);
    throw;
  }
  area.close();
  app.files.erase(kTemplate);
}

}  // namespace kelv::data
