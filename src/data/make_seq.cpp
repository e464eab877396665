// MAKE_SEQ: a sequential file's columns rearranged through a transient working table.
#include <algorithm>

#include "context/attempt.hpp"
#include "data/conversion_steps.hpp"
#include "data/frequency_file.hpp"
#include "data/template_table.hpp"
#include "runtime/table/text_transfer.hpp"

namespace kelv::data {

namespace {

constexpr const char* kWorkTable = "temp.mdf";
constexpr std::uint16_t kColumnWidth = 50;

// pos_1 ... pos_N, and one column no line fills when a position lies beyond them, so
// that it comes out blank.
std::vector<rt::FieldSpec> working_columns(const SourcePositions& positions) {
  // The ninth entry is the number of columns in the source file; the first eight give, for each
  // output field, its source column counted from 1.
  const auto count = std::size_t(positions[8]);
  std::vector<rt::FieldSpec> columns;
  for (std::size_t i = 1; i <= count; ++i)
    columns.push_back({"pos_" + std::to_string(i), rt::FieldType::Character, kColumnWidth, 0});
  if (std::any_of(positions.begin(), positions.begin() + 8, [&](double p) { return std::size_t(p) > count; }))
    columns.push_back({"NO_COLUMN", rt::FieldType::Character, 1, 0});
  return columns;
}

// Loads the input into the working table and writes it out again with the columns in output order.
// It closes the table only on its normal way out.
void rearrange(ctx::App& app, const ConversionFiles& files, const SourcePositions& positions) {
  rt::WorkArea& area = app.areas.current();
  if (!create_through_template(app, working_columns(positions), kWorkTable)) return;
  area.open(app.fs, host(app, kWorkTable));
  if (!area.is_open()) return;
  const auto count = std::size_t(positions[8]);
  std::vector<std::size_t> source(count);
  // Input column i goes into field i as it stands; NO_COLUMN is left out of this list and so stays
  // blank.
  for (std::size_t i = 0; i < count; ++i) source[i] = i;
  std::vector<std::size_t> output;
  for (std::size_t i = 0; i < 8; ++i) {
    const auto p = std::size_t(positions[i]);
    // From 1-based position to 0-based field: with 5 columns, position 3 gives field 2, while
    // position 9 gives field 5, which is NO_COLUMN, added after the five.
    output.push_back(p <= count ? p - 1 : count);
  }
  ctx::attempt(app, [&] {
    rt::append_from_delimited(area, source, app.fs, host(app, files.infile));
    rt::copy_to_delimited(area, output, app.fs, host(app, files.outfile));
  });
  area.close();
}

}  // namespace

void MAKE_SEQ(ctx::App& app, const ConversionFiles& files, const SourcePositions& positions) {
  const std::string& fill_scrn = app.menu_state.fill_scrn;
  app.screen.restore(3, 0, 21, 79, fill_scrn);
  show_converting(app, files);  // its tone is the one tone of the start
  try {
    rearrange(app, files, positions);
  } catch (...) {
    app.areas.current().close();
    app.files.erase(kWorkTable);
    throw;
  }
  app.files.erase(kWorkTable);
  app.screen.restore(3, 0, 21, 79, fill_scrn);
}

}  // namespace kelv::data
