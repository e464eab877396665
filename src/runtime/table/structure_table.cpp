/*
 * Writes a table's column layout as rows of another table, and builds a new table from such rows.
 * Both directions share structure_table_fields: the writer fills its four columns by position,
 * while the reader looks them up by name, so their order in a given file does not matter. On the
 * way back, read_structure_table gathers the specs, layout_fields checks them, and only then is
 * the new table created.
 */
#include "runtime/table/structure_table.hpp"

#include <cctype>

#include "runtime/error/error.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/table/dbf_header.hpp"
#include "runtime/table/field_value.hpp"

namespace kelv::rt {
namespace {

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

// Gives -1 as soon as a character is not a digit, so 12.5 gives -1, which the caller's range test
// catches; an all-blank field gives 0.
int number(std::string_view s) {
  int n = 0;
  for (char c : trimmed(s)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

const std::vector<FieldSpec>& structure_table_fields() {
  static const std::vector<FieldSpec> fields = {
      {"FIELD_NAME", FieldType::Character, 10, 0},
      {"FIELD_TYPE", FieldType::Character, 1, 0},
      {"FIELD_LEN", FieldType::Numeric, 3, 0},
      {"FIELD_DEC", FieldType::Numeric, 3, 0},
  };
  return fields;
}

void copy_structure_extended(const TableFile& table, io::FileSystem& fs, const std::string& path) {
  io::build_replacing(fs, path, [&](const std::string& temp) {
    // This handle is destroyed as the callback returns, before build_replacing goes on with the
    // temporary file.
    auto out = TableFile::create(fs, temp, structure_table_fields());
    const std::vector<Field>& cols = out->fields();
    std::string rows;
    for (const Field& f : table.fields()) {
      std::string row = out->blank_record();
      store_field_text(cols[0], f.name, row.data());
      store_field_text(cols[1], std::string(1, static_cast<char>(f.type)), row.data());
      // FIELD_LEN holds three digits, so a width of 1000 or more raises a Database error here.
      store_field_number(cols[2], f.width, row.data());
      store_field_number(cols[3], f.decimals, row.data());
      rows += row;
    }
    if (!rows.empty()) out->append(rows);
  });
}

std::vector<FieldSpec> read_structure_table(io::FileSystem& fs, const std::string& structure_path) {
  auto t = TableFile::open(fs, structure_path, false);
  int col[4];
  for (int i = 0; i < 4; ++i) {
    col[i] = t->field_index(structure_table_fields()[i].name);
    // FIELD_DEC may be missing: the decimals are then 0.
    if (col[i] < 0 && i < 3)
      raise({.kind = ErrorKind::Database, .description = "not a structure table",
             .operation = "CREATE", .values = {structure_path}});
  }
  auto bytes = [&](std::string_view rec, int c) {
    const Field& f = t->fields()[static_cast<std::size_t>(c)];
    return rec.substr(f.offset, f.width);
  };
  std::vector<FieldSpec> specs;
  for (RecNo r = 1; r <= t->record_count(); ++r) {
    std::string_view rec = t->record(r);
    // A row marked deleted contributes no column.
    if (rec[0] == '*') continue;
    FieldSpec s;
    s.name = trimmed(bytes(rec, col[0]));
    for (char& c : s.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string type = trimmed(bytes(rec, col[1]));
    const int len = number(bytes(rec, col[2]));
    const int dec = col[3] >= 0 ? number(bytes(rec, col[3])) : 0;
    // The bounds must hold before the casts below, which would otherwise wrap silently: 65537
    // would become width 1. The test also catches the -1 that number returns.
    if (type.size() != 1 || len < 0 || len > 65535 || dec < 0 || dec > 255)
      raise({.kind = ErrorKind::Database, .description = "bad row in structure table",
             .operation = "CREATE", .values = {structure_path, std::to_string(r)}});
    // The letter is only upper-cased here, so one that FieldType does not list is still passed on;
    // layout_fields is what checks types.
    s.type = static_cast<FieldType>(std::toupper(static_cast<unsigned char>(type[0])));
    s.width = static_cast<std::uint16_t>(len);
    s.decimals = static_cast<std::uint8_t>(dec);
    specs.push_back(std::move(s));
  }
  return specs;
}

void create_from_structure(io::FileSystem& fs, const std::string& structure_path,
                           const std::string& new_path) {
  const std::vector<FieldSpec> specs = read_structure_table(fs, structure_path);
  layout_fields(specs);  // refuses a bad layout before anything is replaced
  TableFile::create(fs, new_path, specs);
}

}  // namespace kelv::rt
