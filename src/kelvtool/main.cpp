// kelvtool: the frequency tables from the command line, over the program's run time.
//   kelvtool import TEXT TABLE   new frequency table from a sequential file
//   kelvtool export TABLE TEXT   all records, deleted ones included, to a sequential file
//   kelvtool pack TABLE          left-align FREQUENCY, remove deleted records, placeholder
//   kelvtool info TABLE          the fields, then the record and deleted counts
//   kelvtool reindex TABLE       builds the six index files beside the table
//   kelvtool seek TABLE ORDER TEXT  records whose key in ORDER (1-6) begins with TEXT
//   kelvtool query TABLE FILTER  records for which FILTER is true, in order 1
//   kelvtool check TABLE         exit 0 when the six index files exist and fit the table
// Paths are host paths. Errors go to stderr with a non-zero exit.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "data/frequency_layout.hpp"
#include "data/frequency_table.hpp"
#include "runtime/error/error.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/table/expression_filter.hpp"
#include "runtime/table/text_transfer.hpp"
#include "runtime/table/work_area.hpp"

namespace {

using namespace kelv;

int usage() {
  std::cerr << "usage: kelvtool import TEXT TABLE | export TABLE TEXT | pack TABLE | info TABLE\n"
               "       kelvtool reindex TABLE | seek TABLE ORDER TEXT | query TABLE FILTER | check TABLE\n";
  return 2;
}

// A progress line on stderr, only when a person watches it.
class Progress {
 public:
  explicit Progress(const char* what) : what_(what), shown_(::isatty(2) == 1) {}
  ~Progress() {
    if (used_) std::fputc('\n', stderr);
  }
  rt::TransferProgress callback() {
    if (!shown_) return {};
    return [this](std::uint64_t n) {
      used_ = true;
      std::fprintf(stderr, "\r%s: %llu records", what_, static_cast<unsigned long long>(n));
    };
  }

 private:
  const char* what_;
  bool shown_;
  bool used_ = false;
};

void import_text(const std::string& text, const std::string& table) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  // Refuse before the new table replaces anything.
  if (!fs.exists(text))
    rt::raise({.kind = rt::ErrorKind::Open, .description = "file not found", .operation = "APPEND",
               .values = {text}, .dos_error = 2});
  rt::WorkArea area('D');
  area.create(fs, table, data::frequency_fields());
  Progress progress("import");
  rt::append_from_delimited(area, data::sequential_fields(area), fs, text, progress.callback());
  data::stamp_version(area);
  area.close();
}

void export_text(const std::string& table, const std::string& text) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('D');
  area.open(fs, table, false);
  Progress progress("export");
  rt::copy_to_delimited(area, data::sequential_fields(area), fs, text, progress.callback());
}

void reindex(rt::WorkArea& area) {
  rt::AreaIndexes::rebuild(rt::io::host_file_system(), area.table(), data::frequency_indexes(area.table().path()));
}

void reindex_table(const std::string& table) {
  rt::WorkArea area('A');
  area.open(rt::io::host_file_system(), table);
  reindex(area);
}

void pack_table(const std::string& table) {
  rt::WorkArea area('A');
  area.open(rt::io::host_file_system(), table);
  data::pack_frequency_table(area);
  reindex(area);
}

// Record numbers on stdout, one a line, written in large pieces.
class RecordList {
 public:
  ~RecordList() { flush(); }
  void add(rt::RecNo rec) {
    out_ += std::to_string(rec);
    out_ += '\n';
    if (out_.size() >= 1 << 16) flush();
  }

 private:
  void flush() {
    std::fwrite(out_.data(), 1, out_.size(), stdout);
    out_.clear();
  }
  std::string out_;
};

void report_rebuilt(const std::string& path, const std::string& reason) {
  std::cerr << "kelvtool: " << path << " " << reason << ", rebuilt\n";
}

int seek_key(const std::string& table, const std::string& order, const std::string& text) {
  if (order.size() != 1 || order[0] < '1' || order[0] > '6') {
    std::cerr << "kelvtool: ORDER is 1 to 6\n";
    return 2;
  }
  const auto n = static_cast<std::size_t>(order[0] - '0');
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('A');
  area.open(fs, table, false);
  const auto specs = data::frequency_indexes(table);
  std::vector<rt::IndexState> found;
  rt::AreaIndexes indexes(fs, area.table(), specs, &found);
  for (std::size_t i = 0; i < found.size(); ++i)
    if (!found[i].fits()) report_rebuilt(specs[i].path, found[i].reason);
  // The keys in the index answer alone: no record is read.
  RecordList out;
  indexes.order(n).file().for_each_with_prefix(text, [&](rt::RecNo rec) { out.add(rec); });
  return 0;
}

// The filter's bitmap made in one pass in file order, then index 1 walked over it: the
// records come in order 1 without a key compared or a rejected record read again. Index 1
// is built first when it does not fit the table.
void query(const std::string& table, const std::string& filter) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('A');
  area.open(fs, table, false);
  rt::TableFile& records = area.table();
  rt::ExpressionFilter passing(records, filter, nullptr);
  const rt::IndexSpec order1 = data::frequency_indexes(table)[0];
  constexpr std::size_t kWalkPages = 1024;  // 4 MB, however large the index
  auto index = rt::AreaIndexes::open_fitting(fs, records, order1, kWalkPages);
  if (!index) {
    report_rebuilt(order1.path, "does not fit the table");
    rt::AreaIndexes::rebuild(fs, records, {order1});
    index = rt::AreaIndexes::open_fitting(fs, records, order1, kWalkPages);
    if (!index) rt::raise({.kind = rt::ErrorKind::Database, .description = "index does not open after its rebuild",
                           .operation = "INDEX", .values = {order1.path}});
  }
  RecordList out;
  index->for_each_record([&](rt::RecNo rec) {
    const std::optional<bool> known = passing.known(rec);
    if (known ? *known : passing.test(records.record(rec))) out.add(rec);
  });
}

int check(const std::string& table) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('A');
  area.open(fs, table, false);
  const auto specs = data::frequency_indexes(table);
  const auto states = rt::AreaIndexes::inspect(fs, area.table(), specs, true);
  int rc = 0;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (!states[i].fits()) {
      std::printf("%s: %s\n", specs[i].path.c_str(), states[i].reason.c_str());
      rc = 1;
    }
  return rc;
}

void show_info(const std::string& table) {
  rt::WorkArea area('A');
  area.open(rt::io::host_file_system(), table, false);
  for (std::size_t i = 0; i < area.field_count(); ++i) {
    const rt::Field& f = area.field(i);
    std::printf("%-10s %c %3u %2u\n", f.name.c_str(), static_cast<char>(f.type), f.width, f.decimals);
  }
  rt::TableFile& t = area.table();
  std::uint64_t deleted = 0;
  for (rt::RecNo r = 1; r <= t.record_count(); ++r) deleted += t.record(r)[0] == '*';
  std::printf("records %u\ndeleted %llu\n", t.record_count(), static_cast<unsigned long long>(deleted));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string& command = args[0];
  try {
    if (command == "import" && args.size() == 3) import_text(args[1], args[2]);
    else if (command == "export" && args.size() == 3) export_text(args[1], args[2]);
    else if (command == "pack" && args.size() == 2) pack_table(args[1]);
    else if (command == "info" && args.size() == 2) show_info(args[1]);
    else if (command == "reindex" && args.size() == 2) reindex_table(args[1]);
    else if (command == "seek" && args.size() == 4) return seek_key(args[1], args[2], args[3]);
    else if (command == "query" && args.size() == 3) query(args[1], args[2]);
    else if (command == "check" && args.size() == 2) return check(args[1]);
    else return usage();
  } catch (const rt::Error& e) {
    std::cerr << "kelvtool: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
