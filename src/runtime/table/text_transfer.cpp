#include "runtime/table/text_transfer.hpp"

#include <algorithm>
#include <cstring>

#include "runtime/delimited/delimited_reader.hpp"
#include "runtime/delimited/delimited_writer.hpp"
#include "runtime/error/error.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/table/field_value.hpp"

namespace kelv::rt {
namespace {

constexpr std::uint64_t kProgressEvery = 65536;
constexpr std::size_t kBatchBytes = 256 * 1024;

void check_fields(const WorkArea& area, const std::vector<std::size_t>& fields, const char* operation) {
  for (std::size_t i : fields)
    if (i >= area.field_count())
      raise({.kind = ErrorKind::Database, .description = "no such field", .operation = operation,
             .values = {std::to_string(i + 1)}});
}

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

}  // namespace

std::uint64_t copy_to_delimited(WorkArea& area, const std::vector<std::size_t>& fields,
                                io::FileSystem& fs, const std::string& path,
                                const TransferProgress& progress, std::vector<RecNo>* cannot_carry) {
  check_fields(area, fields, "COPY");
  refuse_same_file(fs, area, path, "COPY");
  std::vector<Field> chosen;
  chosen.reserve(fields.size());
  for (std::size_t i : fields) chosen.push_back(area.field(i));
  std::uint64_t lines = 0;
  io::write_replacing(fs, path, [&](io::File& file) {
    fs.admit_allocation(DelimitedWriter::kBufferBytes);
    DelimitedWriter out(file);
    for (area.go_top(); !area.eof(); area.skip(1)) {
      const std::string_view record = area.record();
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
            const std::string text = area.text(fields[k]);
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
      if (!carried && cannot_carry) cannot_carry->push_back(area.recno());
      out.end_line();
      if (++lines % kProgressEvery == 0 && progress) progress(lines);
    }
    out.finish();
  });
  return lines;
}

std::uint64_t append_from_delimited(WorkArea& area, const std::vector<std::size_t>& fields,
                                    io::FileSystem& fs, const std::string& path,
                                    const TransferProgress& progress, LineEnd line_end) {
  check_fields(area, fields, "APPEND");
  refuse_same_file(fs, area, path, "APPEND");
  TableFile& table = area.table();
  std::size_t longest = 1;
  for (std::size_t i : fields) longest = std::max<std::size_t>(longest, area.field(i).width);

  auto file = fs.open(path, io::OpenMode::Read);
  DelimitedReader in(*file, fields.size(), longest, line_end);
  const std::string blank = table.blank_record();
  const std::size_t len = blank.size();
  const std::size_t per_batch = std::max<std::size_t>(1, kBatchBytes / len);
  std::string batch;
  fs.admit_allocation(per_batch * len);
  batch.reserve(per_batch * len);
  std::vector<std::string> values;
  std::uint64_t records = 0;
  while (in.next(values)) {
    batch.append(blank);
    char* record = batch.data() + batch.size() - len;
    for (std::size_t j = 0; j < values.size(); ++j) store_imported(area.field(fields[j]), values[j], record);
    if (batch.size() >= per_batch * len) {
      area.append_records(batch);
      batch.clear();
    }
    if (++records % kProgressEvery == 0 && progress) progress(records);
  }
  if (!batch.empty()) area.append_records(batch);
  return records;
}

bool holds_carriage_return(io::FileSystem& fs, const std::string& path) {
  auto file = fs.open(path, io::OpenMode::Read);
  std::string block(static_cast<std::size_t>(std::clamp<std::uint64_t>(file->size(), 1, kBatchBytes)), '\0');
  for (std::uint64_t at = 0;;) {
    const std::size_t got = file->read_at(at, block.data(), block.size());
    if (got == 0) return false;
    if (std::memchr(block.data(), '\r', got)) return true;
    at += got;
  }
}

}  // namespace kelv::rt
