#pragma once
// Bulk copy between a work area and a sequential text file (delimited_reader.hpp and
// delimited_writer.hpp give the format): copy chosen fields of all records to a text
// file, and append one record per line into chosen fields.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/delimited/delimited_reader.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/read_spread.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::rt {

// Told now and then how many records have been done, for a progress line.
using TransferProgress = std::function<void(std::uint64_t records)>;

// Writes the fields (indexes into the area's fields, in the order given; repeats
// allowed) of every record from the top, in the area's order, deleted ones included, to
// a new text file at path that replaces any file of that name only once it is complete.
// C, D and memo fields are quoted, N and L bare. Leaves the area at EOF; returns the
// number of lines. `cannot_carry`, when given, gets the records whose quoted fields hold
// a byte the format cannot carry (a double quote, a carriage return, byte 26): read back,
// they would not come back as they were. A path that names the table itself is refused.
std::uint64_t copy_to_delimited(WorkArea& area, const std::vector<std::size_t>& fields,
                                io::FileSystem& fs, const std::string& path,
                                const TransferProgress& progress = {},
                                std::vector<RecNo>* cannot_carry = nullptr);

// Appends one record per line of the text file at path: the line's fields go into the
// given fields in order, cut to their widths; fields beyond them are dropped and fields
// the line lacks stay blank, as do all other fields. A number too wide for its field is
// stored as asterisks. Stands on the last record appended; returns how many there were.
// A path that names the table itself is refused. `start`, when given, is the record each
// line's fields go into (a blank record otherwise). The text is read in ranges parsed on
// several cores at once (`spread`), the records appended in line order: the table comes
// out the same, and written the same way, however the text was spread.
std::uint64_t append_from_delimited(WorkArea& area, const std::vector<std::size_t>& fields,
                                    io::FileSystem& fs, const std::string& path,
                                    const TransferProgress& progress = {},
                                    LineEnd line_end = LineEnd::CarriageReturn, std::string_view start = {},
                                    ReadSpread spread = {});

// Whether the file holds a carriage return anywhere (a file without one was written
// on a host whose lines end at line feeds).
bool holds_carriage_return(io::FileSystem& fs, const std::string& path);

}  // namespace kelv::rt
