#include "tables/exchange_rows.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "runtime/table/rounds_in_order.hpp"

namespace kelv::data {

namespace {

constexpr std::uint64_t kBytesPerRange = 256 * 1024;
// A range's reader holds its range and the end of the row it ends in, as a rule.
constexpr std::size_t kReadAhead = 16 * 1024;  // a range reads on into the next row
constexpr std::size_t kCountBlock = 64 * 1024;

// The line feeds in bytes `from` to `to` - 1 of the file.
std::uint64_t line_feeds(rt::io::File& file, std::uint64_t from, std::uint64_t to) {
  std::string block(kCountBlock, '\0');
  std::uint64_t n = 0;
  while (from < to) {
    const std::size_t got = file.read_at(from, block.data(), std::size_t(std::min<std::uint64_t>(kCountBlock, to - from)));
    if (got == 0) break;
    n += std::uint64_t(std::count(block.data(), block.data() + got, '\n'));
    from += got;
  }
  return n;
}

// What the rows of a range gave, and where the row after them starts.
struct Place {
  std::unique_ptr<NewRecords> records;
  RowReader row;
  std::uint64_t start_at = 0, next_at = 0;
  int start_line = 0, next_line = 0;
  bool ended = false;  // the file ended in the range
  std::exception_ptr failed;
};

// The rows that start before `end`, from where `in` stands.
void read_rows(Place& p, ExchangeReader& in, std::uint64_t end) {
  p.records->clear();
  p.ended = false;
  p.failed = nullptr;
  p.start_at = in.next_at();
  p.start_line = in.line_number() + 1;
  std::string line;
  try {
    while (in.next_at() < end) {
      if (!in.next(line)) {
        p.ended = true;
        break;
      }
      p.row(in, line, *p.records);
    }
  } catch (...) {
    p.failed = std::current_exception();
  }
  p.next_at = in.next_at();
  p.next_line = in.line_number() + 1;
}

}  // namespace

void import_rows(ExchangeReader& head, NewFrequencyTable& out, rt::ReadSpread spread,
                 const std::function<RowReader()>& make_row) {
  rt::io::File* file = head.file();
  const std::uint64_t body = head.next_at();
  const std::uint64_t size = file ? std::max(file->size(), body) : UINT64_MAX;
  const std::uint64_t per_range = spread.range_or(kBytesPerRange);
  const std::size_t read_per_range = std::size_t(per_range) + kReadAhead;
  const std::uint64_t ranges = file ? std::max<std::uint64_t>(1, (size - body + per_range - 1) / per_range) : 1;
  const std::size_t parts =
      std::size_t(std::min<std::uint64_t>(ranges, spread.threads == 0 ? rt::pass_cores() : spread.threads));
  auto range_begin = [&](std::uint64_t k) { return body + k * per_range; };
  auto range_end = [&](std::uint64_t k) { return file ? std::min(size, range_begin(k + 1)) : UINT64_MAX; };

  std::vector<Place> places(rt::round_places(parts));
  for (Place& p : places) {
    p.records = std::make_unique<NewRecords>(out);
    p.row = make_row();
  }
  // Where each range's lines start: the line after the first line feed from the byte
  // before the range on, counted over the ranges before it.
  std::vector<int> start_lines(static_cast<std::size_t>(ranges), 0);
  if (file && ranges > 1) {
    std::vector<std::uint64_t> feeds(static_cast<std::size_t>(ranges));
    rt::run_parts(parts, [&](std::size_t part) {
      for (std::uint64_t k = part; k < ranges; k += parts)
        feeds[k] = line_feeds(*file, k == 0 ? body : range_begin(k) - 1, range_end(k) - 1);
    });
    std::uint64_t before = 0;
    for (std::uint64_t k = 0; k < ranges; ++k) {
      start_lines[k] = head.line_number() + 1 + int(before) + 1;
      before += feeds[k];
    }
  }
  std::uint64_t expected_at = 0;
  int expected_line = 0;
  rt::items_in_order(
      ranges, parts, places.size(),
      [&](std::size_t at, std::uint64_t k) {
        Place& place = places[at];
        if (k == 0) return read_rows(place, head, range_end(0));
        ExchangeReader in(*file, head.path(), range_begin(k) - 1, start_lines[k], read_per_range);
        if (in.skip_past_line_feed()) return read_rows(place, in, range_end(k));
        place.records->clear();
        place.failed = nullptr;
        place.start_at = place.next_at = size;
        place.ended = true;
      },
      [&](std::size_t at, std::uint64_t k) {
        Place& place = places[at];
        if (k > 0 && (place.start_at != expected_at || (place.start_at < size && place.start_line != expected_line))) {
          // The range began inside the row before's quoted field: read from its end.
          ExchangeReader in(*file, head.path(), expected_at, expected_line, read_per_range);
          read_rows(place, in, range_end(k));
        }
        out.add(*place.records);
        if (place.failed) std::rethrow_exception(place.failed);
        if (place.ended) return false;
        expected_at = place.next_at;
        expected_line = place.next_line;
        return true;
      });
}

}  // namespace kelv::data
