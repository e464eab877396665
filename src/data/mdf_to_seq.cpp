// MDF_TO_SEQ: a frequency table out to a sequential file.
#include "context/attempt.hpp"
#include "data/conversion_steps.hpp"
#include "data/frequency_file.hpp"
#include "tables/frequency_table.hpp"
#include "runtime/table/text_transfer.hpp"

namespace kelv::data {

void MDF_TO_SEQ(ctx::App& app, ConversionFiles& files) {
  if (!ask_conversion_files(app, files, {7, ".MDF"}, {8, ".TXT"})) return;
  show_converting(app, files);

  // No index: record-number order, deleted records included.
  rt::WorkArea& area = app.areas.current();
  area.open(app.fs, host(app, files.infile), false);
  if (area.is_open())
    ctx::attempt(app, [&] { rt::copy_to_delimited(area, sequential_fields(area), app.fs, host(app, files.outfile)); });
  area.close();
}

}  // namespace kelv::data
