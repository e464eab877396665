#include "runtime/table/text_transfer.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "runtime/delimited/delimited_reader.hpp"
#include "runtime/delimited/delimited_writer.hpp"
#include "runtime/error/error.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/table/field_value.hpp"
#include "runtime/table/rounds_in_order.hpp"

namespace kelv::rt {
namespace {

constexpr std::uint64_t kProgressEvery = 65536;
constexpr std::size_t kBatchBytes = 256 * 1024;
// An import reads its text in ranges of this size, each parsed on a core of its own;
// a range's last line may run past it.
constexpr std::uint64_t kTextPerRange = 128 * 1024;
constexpr std::size_t kReadAhead = 16 * 1024;  // a range reads on into the next line
constexpr RecNo kRecordsPerRange = 8192;  // a range's text, some 1 MB, stays small

void check_fields(const WorkArea& area, const std::vector<std::size_t>& fields, const char* operation) {
  // Indexes count from 0; the error reports the field's number counted from 1.
  for (std::size_t i : fields)
    if (i >= area.field_count())
      raise({.kind = ErrorKind::Database, .description = "no such field", .operation = operation,
             .values = {std::to_string(i + 1)}});
}

// Memo fields are passed over and stay blank. A number is never cut, since 123456 cut to width 5
// would read as 12345; it becomes five asterisks. Trailing spaces are dropped first, so "1234  "
// still fits.
void store_imported(const Field& f, std::string_view text, char* record) {
  if (f.type == FieldType::Memo) return;
  if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.size() > f.width) {
      std::memset(record + f.offset, '*', f.width);
      return;
    }
  }
  store_field_text(f, text, record);
}

// Reading the text file while writing the table (or the other way round) would destroy
// one of them; links, hard links and case variants of the name count.
void refuse_same_file(io::FileSystem& fs, const WorkArea& area, const std::string& text, const char* operation) {
  if (fs.same_file(area.table().path(), text))
    raise({.kind = ErrorKind::Misc, .description = "the text file is the table itself", .operation = operation,
           .values = {text}});
}

bool carries(std::string_view text) {
  for (const char c : {'"', '\r', '\x1a'})
    if (std::memchr(text.data(), c, text.size())) return false;
  return true;
}

// Adds the chosen fields of `record` as one line; false when a quoted field holds a byte
// the format cannot carry. memo(k) gives the text of chosen memo field k.
bool add_line(DelimitedWriter& out, const std::vector<Field>& chosen, std::string_view record,
              const std::function<std::string(std::size_t k)>& memo) {
  // Nearly every record holds none of the bytes at all: one look at it settles it.
  const bool clean = carries(record);
  bool carried = true;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const Field& f = chosen[k];
    const std::string_view bytes = record.substr(f.offset, f.width);
    switch (f.type) {
      case FieldType::Numeric:
      case FieldType::Float: out.add_bare(bytes); break;
      case FieldType::Logical: out.add_bare(logical_value(bytes) ? "T" : "F"); break;
      case FieldType::Memo: {
        const std::string text = memo(k);
        carried = carried && carries(text);
        out.add_text(text);
        break;
      }
      default:
        carried = carried && (clean || carries(bytes));
        out.add_text(bytes);
        break;
    }
  }
  out.end_line();
  return carried;
}

// The chosen fields as columns of a line cut straight from the record, when none needs
// more than its bytes (a logical field is written T or F, a memo from its file).
std::optional<std::vector<DelimitedWriter::Column>> columns_of(const std::vector<Field>& chosen) {
  std::vector<DelimitedWriter::Column> columns;
  for (const Field& f : chosen) {
    if (f.type == FieldType::Logical || f.type == FieldType::Memo) return std::nullopt;
    columns.push_back({.offset = f.offset, .width = f.width,
                       .quoted = f.type != FieldType::Numeric && f.type != FieldType::Float});
  }
  return columns;
}

// Whether the quoted columns of `record` carry all their bytes.
bool columns_carry(std::string_view record, const std::vector<DelimitedWriter::Column>& columns) {
  if (carries(record)) return true;
  for (const DelimitedWriter::Column& c : columns)
    if (c.quoted && !carries(record.substr(c.offset, c.width))) return false;
  return true;
}

// Every record of the table in file order, no memo field among the chosen: ranges of
// records are formatted on every core, each into text of its own, and written in record
// order as soon as those before them have been, a range a write. The file and its
// writes are the same however many threads there were. Returns the number of lines.
std::uint64_t copy_in_ranges(TableFile& table, const std::vector<Field>& chosen, DelimitedWriter& out,
                             const TransferProgress& progress, std::vector<RecNo>* cannot_carry) {
  const RecNo records = table.record_count();
  const std::size_t parts = pass_parts(records);
  const std::size_t places = round_places(parts);
  const auto columns = columns_of(chosen);
  std::vector<std::unique_ptr<DelimitedWriter>> writers;
  writers.reserve(places);
  for (std::size_t i = 0; i < places; ++i) writers.push_back(std::make_unique<DelimitedWriter>());
  std::vector<std::vector<RecNo>> uncarried(places);  // records whose bytes the text cannot carry
  std::uint64_t told = 0;
  RecNo done = 0;
  pass_in_rounds(
      table.stored_records(), parts, kRecordsPerRange,
      [&](std::size_t place, const RecordChunk& chunk) {
        DelimitedWriter& writer = *writers[place];
        for (RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec) {
          const std::string_view record = chunk.record(rec);
          bool carried = true;
          if (columns) {
            writer.add_columns(record, *columns);
            carried = !cannot_carry || columns_carry(record, *columns);
          } else {
            carried = add_line(writer, chosen, record, {});
          }
          if (!carried && cannot_carry) uncarried[place].push_back(rec);
        }
      },
      [&](std::size_t place, const RecordRange& range) {
        out.write_lines(writers[place]->kept());
        writers[place]->clear();
        if (cannot_carry) cannot_carry->insert(cannot_carry->end(), uncarried[place].begin(), uncarried[place].end());
        uncarried[place].clear();
        done += range.count;
        for (; progress && told + kProgressEvery <= done; told += kProgressEvery) progress(told + kProgressEvery);
      });
  return records;
}

}  // namespace

std::uint64_t copy_to_delimited(WorkArea& area, const std::vector<std::size_t>& fields,
                                io::FileSystem& fs, const std::string& path,
                                const TransferProgress& progress, std::vector<RecNo>* cannot_carry) {
  check_fields(area, fields, "COPY");
  refuse_same_file(fs, area, path, "COPY");
  std::vector<Field> chosen;
  chosen.reserve(fields.size());
  for (std::size_t i : fields) chosen.push_back(area.field(i));
  const bool reads_memo =
      std::any_of(chosen.begin(), chosen.end(), [](const Field& f) { return f.type == FieldType::Memo; });
  std::uint64_t lines = 0;
  io::write_replacing(fs, path, [&](io::File& file) {
    fs.admit_allocation(DelimitedWriter::kBufferBytes);
    DelimitedWriter out(file);
    if (area.controlling() == 0 && !area.has_filter() && !reads_memo) {
      // Every record in file order: formatted in ranges at once, written in order.
      lines = copy_in_ranges(area.table(), chosen, out, progress, cannot_carry);
      area.go_bottom();
      if (!area.eof()) area.skip(1);
    } else {
      for (area.go_top(); !area.eof(); area.skip(1)) {
        const bool carried = add_line(out, chosen, area.record(), [&](std::size_t k) { return area.text(fields[k]); });
        if (!carried && cannot_carry) cannot_carry->push_back(area.recno());
        if (++lines % kProgressEvery == 0 && progress) progress(lines);
      }
    }
    out.finish();
    // Formatted on every core, the text comes far faster than the disk takes it.
  }, io::Holder::Nobody, io::Ahead::Synced);
  return lines;
}

std::uint64_t append_from_delimited(WorkArea& area, const std::vector<std::size_t>& fields,
                                    io::FileSystem& fs, const std::string& path,
                                    const TransferProgress& progress, LineEnd line_end, std::string_view start,
                                    ReadSpread spread) {
  check_fields(area, fields, "APPEND");
  refuse_same_file(fs, area, path, "APPEND");
  TableFile& table = area.table();
  std::size_t longest = 1;
  std::vector<Field> chosen;
  chosen.reserve(fields.size());
  for (std::size_t i : fields) {
    longest = std::max<std::size_t>(longest, area.field(i).width);
    chosen.push_back(area.field(i));
  }
  const std::string blank = start.empty() ? table.blank_record() : std::string(start);
  const std::size_t len = blank.size();
  if (len != table.record_length())
    raise({.kind = ErrorKind::Database, .description = "record of the wrong length", .operation = "APPEND",
           .values = {table.path()}});

  auto file = fs.open(path, io::OpenMode::Read);
  const std::uint64_t size = file->size();
  const std::uint64_t per_range = spread.range_or(kTextPerRange);
  const std::size_t read_per_range = std::size_t(per_range) + kReadAhead;
  const std::uint64_t ranges = std::max<std::uint64_t>(1, (size + per_range - 1) / per_range);
  const std::size_t parts = static_cast<std::size_t>(
      std::min<std::uint64_t>(ranges, spread.threads == 0 ? pass_cores() : spread.threads));
  // What a range gives: its records, and whether the data ended in it.
  struct Imported {
    std::string records;
    bool ended = false;
  };
  const std::size_t places = round_places(parts);
  fs.admit_allocation(places * (read_per_range + per_range * 2));
  std::vector<Imported> imported(places);

  // The records whose line starts after a line end at or past the range's first byte
  // less one: a record belongs to the range where the line end before it stands.
  auto import_range = [&](Imported& out, std::uint64_t begin, std::uint64_t end) {
    out.records.clear();
    out.ended = false;
    DelimitedReader in(*file, fields.size(), longest, line_end, begin == 0 ? 0 : begin - 1, read_per_range);
    if (begin > 0) {
      if (!in.to_line_end()) {
        out.ended = true;
        return;
      }
      // A line longer than the range: the one after it is a later range's.
      if (in.next_at() + 1 >= end) return;
      in.skip_line_end();
    }
    std::vector<std::string> values;
    while (true) {
      if (!in.next(values)) {
        out.ended = true;
        return;
      }
      out.records.append(blank);
      char* record = out.records.data() + out.records.size() - len;
      for (std::size_t j = 0; j < values.size(); ++j) store_imported(chosen[j], values[j], record);
      if (in.line_end_at() != DelimitedReader::kNoLineEnd && in.line_end_at() + 1 >= end) return;
    }
  };
  std::uint64_t records = 0, told = 0;
  items_in_order(
      ranges, parts, places,
      [&](std::size_t place, std::uint64_t k) {
        const std::uint64_t begin = k * per_range;
        import_range(imported[place], begin, std::min(size, begin + per_range));
      },
      [&](std::size_t place, std::uint64_t k) {
        const Imported& in = imported[place];
        if (!in.records.empty()) area.append_records(in.records);
        records += in.records.size() / len;
        for (; progress && told + kProgressEvery <= records; told += kProgressEvery) progress(told + kProgressEvery);
        if (in.ended) return false;
        return true;
      });
  return records;
}

bool holds_carriage_return(io::FileSystem& fs, const std::string& path) {
  auto file = fs.open(path, io::OpenMode::Read);
  // At least one byte even for an empty file, so that a read returning 0 means the end of the file
  // and not an empty buffer.
  std::string block(static_cast<std::size_t>(std::clamp<std::uint64_t>(file->size(), 1, kBatchBytes)), '\0');
  for (std::uint64_t at = 0;;) {
    const std::size_t got = file->read_at(at, block.data(), block.size());
    if (got == 0) return false;
    if (std::memchr(block.data(), '\r', got)) return true;
    at += got;
  }
}

}  // namespace kelv::rt
