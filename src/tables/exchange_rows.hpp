#pragma once
// The rows of a line-based exchange file, made into records on every core: the file
// after its head in ranges of bytes, the rows starting in a range read on a core of its
// own, the records handed to the new table in file order. A row may run over several
// lines (a quoted field): a range taken to begin at a row that was in fact inside one is
// read again from where the row before it ended. So the records, the warnings with their
// line numbers and the first error are the ones one reader from the top would give.

#include <functional>
#include <string>

#include "runtime/table/read_spread.hpp"
#include "tables/exchange_file.hpp"
#include "tables/exchanged_record.hpp"

namespace kelv::data {

// Reads the row whose first line `line` the reader just gave (and the lines it runs
// over) into `out`; raises an error naming a line it cannot read.
using RowReader = std::function<void(ExchangeReader& in, std::string& line, NewRecords& out)>;

// Adds the records of the rows after the head to `out`: `head` has read the head and
// stands at the first row. Each core reads with a row reader of its own (`make_row`).
// `spread`: on how many cores, in what ranges; standard input is read by `head` alone.
void import_rows(ExchangeReader& head, NewFrequencyTable& out, rt::ReadSpread spread,
                 const std::function<RowReader()>& make_row);

}  // namespace kelv::data
