#include "tables/sdrpp_json.hpp"

#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "runtime/error/error.hpp"
#include "runtime/table/rounds_in_order.hpp"

namespace kelv::data {

namespace {

using nlohmann::json;

constexpr std::size_t kReadBuffer = 256 * 1024;
constexpr std::uint64_t kBytesPerRange = 128 * 1024;
constexpr std::string_view kBlanks = " \t\r\n";

[[noreturn]] void bad_file(const std::string& file, const std::string& what) {
  rt::raise({.kind = rt::ErrorKind::Misc, .description = what, .operation = "IMPORT", .values = {file}});
}

// Reads the bookmarks as the parser meets them, holding one at a time.
class BookmarkReader : public json::json_sax_t {
 public:
  // `syntax_failed`, when given, is set at a syntax error instead of raising one.
  BookmarkReader(std::string file, std::function<void(const Bookmark&)> each, bool* syntax_failed = nullptr)
      : file_(std::move(file)), each_(std::move(each)), syntax_failed_(syntax_failed) {}

  bool null() override { return value(std::nullopt); }
  bool boolean(bool) override { return value(std::nullopt); }
  bool number_integer(number_integer_t v) override { return value(double(v)); }
  bool number_unsigned(number_unsigned_t v) override { return value(double(v)); }
  bool number_float(number_float_t v, const string_t&) override { return value(v); }
  bool string(string_t&) override { return value(std::nullopt); }
  bool binary(binary_t&) override { return value(std::nullopt); }
  bool start_object(std::size_t) override {
    ++depth_;
    if (depth_ == 2 && key_ == "bookmarks") in_bookmarks_ = saw_bookmarks_ = true;
    if (depth_ == 3 && in_bookmarks_) {
      bookmark_ = Bookmark{name_, {}, {}, {}};
      in_bookmark_ = true;
    }
    return true;
  }
  bool end_object() override {
    if (depth_ == 3 && in_bookmark_) {
      in_bookmark_ = false;
      each_(bookmark_);
    }
    if (depth_ == 2) in_bookmarks_ = false;
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool key(string_t& k) override {
    if (depth_ == 1) key_ = k;
    if (depth_ == 2 && in_bookmarks_) name_ = k;
    if (depth_ == 3 && in_bookmark_) field_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    if (!syntax_failed_) bad_file(file_, std::string("not a JSON file: ") + e.what());
    *syntax_failed_ = true;
    return false;
  }
  bool saw_bookmarks() const { return saw_bookmarks_; }

 private:
  bool value(std::optional<double> v) {
    if (depth_ == 1 && key_ == "bookmarks") return true;
    if (depth_ == 3 && in_bookmark_) {
      if (field_ == "frequency") bookmark_.frequency = v;
      else if (field_ == "bandwidth") bookmark_.bandwidth = v;
      else if (field_ == "mode") bookmark_.mode = v;
    }
    return true;
  }

  std::string file_;
  std::function<void(const Bookmark&)> each_;
  bool* syntax_failed_;
  int depth_ = 0;
  std::string key_, name_, field_;
  bool in_bookmarks_ = false, in_bookmark_ = false, saw_bookmarks_ = false;
  Bookmark bookmark_;
};

std::string bytes_of(rt::io::File& file, std::uint64_t from, std::uint64_t to) {
  std::string out(std::size_t(to - from), '\0');
  out.resize(file.read_at(from, out.data(), out.size()));
  return out;
}

// Where the bookmarks object's members begin when the file opens with it: after
// `{"bookmarks":{`, blanks allowed between; 0 otherwise.
std::uint64_t members_begin(rt::io::File& file) {
  const std::string head = bytes_of(file, 0, std::min<std::uint64_t>(file.size(), 256));
  std::size_t at = 0;
  auto take = [&](std::string_view text) {
    at = std::min(head.find_first_not_of(kBlanks, at), head.size());
    if (head.compare(at, text.size(), text) != 0) return false;
    at += text.size();
    return true;
  };
  return take("{") && take("\"bookmarks\"") && take(":") && take("{") ? at : 0;
}

// The first member boundary `}` `,` `"` (blanks allowed between) whose `}` stands in
// bytes from `from` to `to` - 1: the places of its comma and its quote. A boundary may
// stand inside a string or a nested object; the shapes of the pieces tell (shape_of).
std::optional<std::pair<std::uint64_t, std::uint64_t>> boundary_in(rt::io::File& file, std::uint64_t from,
                                                                   std::uint64_t to) {
  constexpr std::uint64_t kLook = 64;
  const std::string bytes = bytes_of(file, from, std::min(file.size(), to + kLook));
  for (std::size_t at = bytes.find('}'); at != std::string::npos && from + at < to; at = bytes.find('}', at + 1)) {
    const std::size_t comma = bytes.find_first_not_of(kBlanks, at + 1);
    if (comma == std::string::npos || bytes[comma] != ',') continue;
    const std::size_t quote = bytes.find_first_not_of(kBlanks, comma + 1);
    if (quote != std::string::npos && bytes[quote] == '"') return std::pair(from + comma, from + quote);
  }
  return std::nullopt;
}

// A piece of the members read on its own, taken to begin outside any string among the
// members: whether it ends so too, never having left the bookmarks object (then the
// next piece begins at a member, as taken), and how many bookmarks it opens.
struct Shape {
  bool closed = false;
  int bookmarks = 0;
};
Shape shape_of(std::string_view bytes) {
  Shape shape;
  int depth = 0;
  bool in_string = false, escaped = false;
  for (const char c : bytes) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      shape.bookmarks += depth == 0 && c == '{';
      ++depth;
    } else if ((c == '}' || c == ']') && --depth < 0) {
      return shape;
    }
  }
  shape.closed = !in_string && depth == 0;
  return shape;
}

}  // namespace

void read_bookmarks(const std::string& path, const std::function<void(const Bookmark&, int number)>& each) {
  // A stream buffer of our size: the parser takes a byte at a time, and getc on a FILE
  // costs a lock each.
  std::vector<char> buffer(kReadBuffer);
  std::ifstream in;
  in.rdbuf()->pubsetbuf(buffer.data(), std::streamsize(buffer.size()));
  in.open(path == "-" ? "/dev/stdin" : path.c_str(), std::ios::binary);
  if (!in)
    rt::raise({.kind = rt::ErrorKind::Open, .description = "cannot be read", .operation = "OPEN", .values = {path}});
  int number = 0;
  BookmarkReader reader(path, [&](const Bookmark& b) { each(b, ++number); });
  json::sax_parse(in, &reader);
  if (!reader.saw_bookmarks()) bad_file(path, "no \"bookmarks\" object");
}

bool import_bookmarks_at_once(rt::io::FileSystem& fs, const std::string& path, NewFrequencyTable& table,
                              rt::ReadSpread spread,
                              const std::function<void(const Bookmark&, int number, NewRecords& out)>& make) {
  if (path == "-") return false;
  const auto file = fs.open(path, rt::io::OpenMode::Read);
  const std::uint64_t size = file->size(), begin = members_begin(*file);
  const std::uint64_t per_range = spread.range_or(kBytesPerRange);
  if (begin == 0 || size - begin < 2 * per_range) return false;
  const std::uint64_t ranges = (size - begin + per_range - 1) / per_range;
  const std::size_t parts =
      std::size_t(std::min<std::uint64_t>(ranges, spread.threads == 0 ? rt::pass_cores() : spread.threads));
  auto on_every_core = [&](std::size_t n, const std::function<void(std::size_t)>& each) {
    rt::run_parts(parts, [&](std::size_t part) {
      for (std::size_t i = part; i < n; i += parts) each(i);
    });
  };
  // The pieces: from the members' beginning, and from each boundary found in a range on.
  std::vector<std::optional<std::pair<std::uint64_t, std::uint64_t>>> found(ranges);
  on_every_core(std::size_t(ranges), [&](std::size_t k) {
    if (k > 0) found[k] = boundary_in(*file, begin + k * per_range, std::min(size, begin + (k + 1) * per_range));
  });
  std::vector<std::uint64_t> starts = {begin}, ends;
  for (const auto& b : found)
    if (b) ends.push_back(b->first), starts.push_back(b->second);
  ends.push_back(size);
  const std::size_t pieces = starts.size();
  std::vector<Shape> shapes(pieces);
  on_every_core(pieces - 1, [&](std::size_t j) { shapes[j] = shape_of(bytes_of(*file, starts[j], ends[j])); });
  std::vector<int> numbers_before(pieces, 0);
  for (std::size_t j = 0; j + 1 < pieces; ++j) {
    if (!shapes[j].closed) return false;
    numbers_before[j + 1] = numbers_before[j] + shapes[j].bookmarks;
  }

  // Each piece is read as a file of its own: the head, the piece, the object's end.
  const std::string head = bytes_of(*file, 0, begin);
  struct Place {
    std::unique_ptr<NewRecords> records;
    std::exception_ptr failed;
    bool syntax_failed = false;
    std::string text;
  };
  std::vector<Place> places(rt::round_places(parts));
  for (Place& p : places) p.records = std::make_unique<NewRecords>(table);
  rt::items_in_order(
      pieces, parts, places.size(),
      [&](std::size_t at, std::uint64_t piece) {
        const std::size_t j = std::size_t(piece);
        Place& place = places[at];
        place.records->clear();
        place.failed = nullptr;
        place.syntax_failed = false;
        place.text = head + bytes_of(*file, starts[j], ends[j]) + (j + 1 < pieces ? "}}" : "");
        int number = numbers_before[j];
        BookmarkReader reader(path, [&](const Bookmark& b) { make(b, ++number, *place.records); }, &place.syntax_failed);
        try {
          json::sax_parse(place.text, &reader);
        } catch (...) {
          place.failed = std::current_exception();
        }
      },
      [&](std::size_t at, std::uint64_t piece) {
        Place& place = places[at];
        table.add(*place.records);
        if (place.failed) std::rethrow_exception(place.failed);
        if (place.syntax_failed) {
          // Its words come from one reader of the whole file, as they would have.
          read_bookmarks(path, [](const Bookmark&, int) {});
          bad_file(path, "not a JSON file");
        }
        return true;
      });
  return true;
}

}  // namespace kelv::data
