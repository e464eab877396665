#include "tables/index_name_numbers.hpp"

#include <algorithm>
#include <atomic>
#include <memory>

#include "runtime/index/page_cache.hpp"
#include "runtime/table/parallel_pass.hpp"
#include "tables/unique_names.hpp"

namespace kelv::data {

namespace {

// Pages each further handle on the index holds: its path from the root and a leaf.
constexpr std::size_t kRangePages = 16;

struct Range {
  std::string from, to;  // names; none: from the first key, to the last
  UniqueNames names;
  // Where the walk began and where it stopped (key and record; none past the last), so
  // that ranges found to leave out or repeat entries of a damaged index raise.
  std::string first_entry, stop_entry;
};

std::string entry_of(std::string_view key, rt::RecNo rec) { return std::string(key) + std::to_string(rec); }

void walk(rt::index::IndexFile& index, std::size_t width, Range& range, UniqueNames& names,
          std::vector<std::int32_t>& numbers) {
  const rt::index::Position from = range.from.empty() ? index.first() : index.lower_bound(range.from, 0);
  std::string name;
  bool first = true;
  range.first_entry.clear();
  range.stop_entry.clear();
  index.for_each_entry_from(from, [&](std::string_view key, rt::RecNo rec) {
    if (first) range.first_entry = entry_of(key, rec), first = false;
    if (!range.to.empty() && key.substr(0, width) >= range.to) {
      range.stop_entry = entry_of(key, rec);
      return false;
    }
    if (rec < numbers.size() && numbers[rec] != kNotNumbered) {
      name.assign(name_in(key, width));
      numbers[rec] = names.number(name);
    }
    return true;
  });
}

}  // namespace

std::string_view name_in(std::string_view key_or_field, std::size_t width) {
  const std::string_view field = key_or_field.substr(0, width);
  const std::size_t last = field.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : field.substr(0, last + 1);
}

std::vector<std::string> cut_names(std::vector<std::string> samples, std::size_t ranges) {
  std::sort(samples.begin(), samples.end());
  std::vector<std::string> cuts;
  for (std::size_t i = 1; i < ranges && !samples.empty(); ++i) {
    const std::string& cut = samples[i * samples.size() / ranges];
    if (cuts.empty() || cuts.back() != cut) cuts.push_back(cut);
  }
  return cuts;
}

void number_names(rt::io::FileSystem& fs, rt::index::IndexFile& index, const std::string& path, std::size_t width,
                  const std::vector<std::string>& cuts, std::size_t threads, std::vector<std::int32_t>& numbers) {
  std::vector<Range> ranges(cuts.size() + 1);
  for (std::size_t i = 0; i < cuts.size(); ++i) ranges[i].to = ranges[i + 1].from = cuts[i];
  threads = std::clamp<std::size_t>(threads, 1, ranges.size());
  // The further handles are opened here: a file system is used from one thread at a time.
  std::vector<std::unique_ptr<rt::index::IndexFile>> handles;
  for (std::size_t t = 1; t < threads; ++t) {
    rt::index::OpenResult opened = rt::index::IndexFile::open(fs, path, index.identity(), kRangePages);
    if (!opened.index) rt::index::raise_damaged(path, opened.reason);
    handles.push_back(std::move(opened.index));
  }
  std::atomic<std::size_t> next{0};
  rt::run_parts(threads, [&](std::size_t thread) {
    rt::index::IndexFile& own = thread == 0 ? index : *handles[thread - 1];
    for (std::size_t r = next++; r < ranges.size(); r = next++) walk(own, width, ranges[r], ranges[r].names, numbers);
  });
  handles.clear();

  UniqueNames names;
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    if (r > 0 && ranges[r - 1].stop_entry != ranges[r].first_entry)
      rt::index::raise_damaged(path, "entries out of order");
    if (names.goes_on_as(ranges[r].names)) {
      names.go_on_as(ranges[r].names);
      continue;
    }
    UniqueNames again = names;
    walk(index, width, ranges[r], again, numbers);
    names = std::move(again);
  }
}

}  // namespace kelv::data
