#pragma once
// The bookmarks of a frequency manager's JSON file ({"bookmarks": {NAME: {"frequency":
// Hz, "bandwidth": Hz, "mode": N}}}), read as the parser meets them, one held at a time:
// by one reader from the top, or on every core for a file laid out as the program and
// we write it. Both give the same bookmarks, numbers, warnings and first error.

#include <functional>
#include <optional>
#include <string>

#include "runtime/table/read_spread.hpp"
#include "tables/exchanged_record.hpp"

namespace kelv::data {

struct Bookmark {
  std::string name;
  std::optional<double> frequency, bandwidth, mode;
};

// Calls each(bookmark, number) for every bookmark of the file at `path` ("-": standard
// input) in the file's order, numbered from 1. A file that is no JSON, or has no
// "bookmarks" object, raises an error naming it.
void read_bookmarks(const std::string& path, const std::function<void(const Bookmark&, int number)>& each);

// The same on several cores (`spread`) for a file that opens with its "bookmarks"
// object: make(bookmark, number, out) puts each bookmark's record into `out`, whose
// records go to `table` in the file's order. False, with nothing added, for a file laid
// out otherwise, or one too small to share: read_bookmarks is for those.
bool import_bookmarks_at_once(rt::io::FileSystem& fs, const std::string& path, NewFrequencyTable& table,
                              rt::ReadSpread spread,
                              const std::function<void(const Bookmark&, int number, NewRecords& out)>& make);

}  // namespace kelv::data
