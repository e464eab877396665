#include "tables/sdrpp_bookmarks.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "tables/exchange_file.hpp"
#include "tables/exchange_frequency.hpp"
#include "tables/exchange_text.hpp"
#include "tables/frequency_layout.hpp"
#include "tables/frequency_table.hpp"
#include "tables/radio_modes.hpp"
#include "tables/receiver_mode.hpp"
#include "tables/unique_names.hpp"
#include "runtime/error/error.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

using nlohmann::json;

// Pages of the index held while walking it: a few MB, however large the table.
constexpr std::size_t kWalkPages = 1024;

[[noreturn]] void bad_file(const std::string& file, const std::string& what) {
  rt::raise({.kind = rt::ErrorKind::Misc, .description = what, .operation = "IMPORT", .values = {file}});
}

json number_of(double value) {
  if (value == std::floor(value) && std::fabs(value) < 9e15) return json(static_cast<std::int64_t>(value));
  return json(value);
}

struct Bookmark {
  std::string name;
  std::optional<double> frequency, bandwidth, mode;
};

// Reads the bookmarks as the parser meets them, holding one at a time.
class BookmarkReader : public json::json_sax_t {
 public:
  BookmarkReader(std::string file, std::function<void(const Bookmark&)> each)
      : file_(std::move(file)), each_(std::move(each)) {}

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
    bad_file(file_, std::string("not a JSON file: ") + e.what());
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
  int depth_ = 0;
  std::string key_, name_, field_;
  bool in_bookmarks_ = false, in_bookmark_ = false, saw_bookmarks_ = false;
  Bookmark bookmark_;
};

}  // namespace

void sdrpp_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& file, ExchangeWarnings& warnings) {
  rt::TableFile& records = area.table();
  const rt::IndexSpec order1 = frequency_indexes(records.path())[0];
  auto index = rt::AreaIndexes::open_fitting(fs, records, order1, kWalkPages);
  if (!index) {
    warnings.add(order1.path + " does not fit the table, rebuilt");
    rt::AreaIndexes::rebuild(fs, records, {order1});
    index = rt::AreaIndexes::open_fitting(fs, records, order1, kWalkPages);
    if (!index)
      rt::raise({.kind = rt::ErrorKind::Database, .description = "index does not open after its rebuild",
                 .operation = "INDEX", .values = {order1.path}});
  }
  const rt::Field agency = area.field(frequency_field(area, "AGENCY_NAM"));
  ExportSource source(area, fs, warnings);
  UniqueNames names;
  ExportedRecord record;
  write_exchange_file(fs, file, [&](ExchangeWriter& out) {
    out.add("{\"bookmarks\":{");
    bool first = true;
    std::string line;
    index->for_each_record([&](rt::RecNo rec) {
      if (!source.read(rec, record)) return;
      const ExportedRecord* e = &record;
      // The name as the index orders it: trailing blanks are padding, leading ones the user's.
      const std::string name = rt::rtrim(records.record(rec).substr(agency.offset, agency.width));
      const ChannelSettings& s = e->fields.note.settings;
      const int mode = s.sdr_mode.empty() ? sdrpp_mode(mode_of(s, e->hz)) : std::stoi(s.sdr_mode);
      // Each value is the library's to write; the keys in the order it writes them.
      line.assign(first ? "" : ",");
      line += json(utf8_of_cp437(names.next(name))).dump();
      line += ":{\"bandwidth\":";
      line += number_of(bandwidth_of(s, double(sdrpp_bandwidth(mode)))).dump();
      line += ",\"frequency\":";
      line += json(e->hz).dump();
      line += ",\"mode\":";
      line += json(mode).dump();
      line += '}';
      out.add(line);
      first = false;
    });
    out.add("}}\n");
  });
}

void sdrpp_import(rt::io::FileSystem& fs, const std::string& file, const std::string& table, bool replace,
                  ExchangeWarnings& warnings) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, std::fclose);
  if (!is_standard_stream(file)) {
    require_exchange_file(fs, file);
    opened.reset(std::fopen(file.c_str(), "rb"));
    if (!opened)
      rt::raise({.kind = rt::ErrorKind::Open, .description = "cannot be read", .operation = "OPEN", .values = {file}});
  }
  std::FILE* in = opened ? opened.get() : stdin;
  NewFrequencyTable::build(fs, table, replace, warnings, [&](NewFrequencyTable& out) {
    int number = 0;
    BookmarkReader reader(file, [&](const Bookmark& b) {
      const std::string where = "bookmark " + std::to_string(++number);
      const std::optional<double> frequency = b.frequency;
      if (!frequency || !(*frequency >= 1) || *frequency > 1e13)
        bad_file(file, where + " (" + b.name + "): no frequency in Hz");
      const auto hz = std::int64_t(std::llround(*frequency));
      ExchangedRecord r;
      r.frequency = frequency_text(hz);
      r.agency = cp437_of_utf8(b.name, where, warnings);
      ChannelSettings& s = r.note.settings;
      const int mode = b.mode && *b.mode >= 0 && *b.mode < 100 ? int(*b.mode) : 0;
      const std::string chirp_mode = mode_of_sdrpp(mode);
      if (!chirp_mode.empty() && chirp_mode != band_mode(hz)) s.mode = chirp_mode;
      if (sdrpp_mode(mode_of(s, hz)) != mode) s.sdr_mode = std::to_string(mode);
      const double bandwidth = b.bandwidth.value_or(double(sdrpp_bandwidth(mode)));
      if (bandwidth != double(sdrpp_bandwidth(mode)))
        if (const std::optional<std::string> text = bandwidth_text(bandwidth)) s.bandwidth = *text;
      out.add(r, where);
    });
    json::sax_parse(in, &reader);
    if (!reader.saw_bookmarks()) bad_file(file, "no \"bookmarks\" object");
  });
}

}  // namespace kelv::data
