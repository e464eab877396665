// kelvtool: the frequency tables from the command line, over the program's run time.
// Paths are host paths. Errors go to stderr with a non-zero exit.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tables/frequency_layout.hpp"
#include "exchange_commands.hpp"
#include "spooled_stream.hpp"
#include "tables/frequency_table.hpp"
#include "tables/leftovers.hpp"
#include "runtime/error/error.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/held_file.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/table/field_value.hpp"
#include "runtime/table/passing_in_index_order.hpp"
#include "runtime/table/records_in_key_order.hpp"
#include "runtime/table/table_records.hpp"
#include "runtime/table/text_transfer.hpp"
#include "runtime/table/work_area.hpp"

namespace {

using namespace kelv;

// A row of the usage list only: main picks commands by its own tests. A new command needs a row
// here and also a branch there or in run_exchange_command.
struct Command {
  const char* name;
  const char* arguments;
  const char* does;
};

constexpr Command kCommands[] = {
    {"import", "[--force] TEXT TABLE", "a new table from a comma-separated text file"},
    {"export", "TABLE TEXT", "every record, deleted ones too, to a text file"},
    {"pack", "TABLE", "left-align frequencies, drop deleted, reindex"},
    {"info", "TABLE", "the fields, then the record and deleted counts"},
    {"reindex", "TABLE", "build the six index files beside the table"},
    {"seek", "TABLE ORDER TEXT", "records whose key in ORDER (1-6) begins with TEXT"},
    {"query", "TABLE FILTER", "records for which FILTER is true, in order 1"},
    {"check", "TABLE", "exit 0 when the six indexes exist and fit"},
    {"chirp-export", "TABLE FILE.csv", "records to a radio programming CSV"},
    {"chirp-import", "[--force] FILE.csv TABLE", "a new table from a radio programming CSV"},
    {"gqrx-export", "TABLE FILE.csv", "records to receiver bookmarks"},
    {"gqrx-import", "[--force] FILE.csv TABLE", "a new table from receiver bookmarks"},
    {"sdrpp-export", "TABLE FILE.json", "records to JSON receiver bookmarks"},
    {"sdrpp-import", "[--force] FILE.json TABLE", "a new table from JSON receiver bookmarks"},
    {"help", "", "this list"},
};

void print_usage(std::FILE* out) {
  std::fputs("usage: kelvtool COMMAND ARGUMENTS (--force replaces an existing TABLE; \"-\" as a file\n"
             "       is standard input or output)\n", out);
  for (const Command& c : kCommands) {
    const std::string call = std::string(c.name) + (*c.arguments ? " " : "") + c.arguments;
    std::fprintf(out, "  %-39s %s\n", call.c_str(), c.does);
  }
}

// Status 2 is for a wrongly formed call; a command that was understood but failed ends with 1.
int usage() {
  print_usage(stderr);
  return 2;
}

// A refusal whose message is said as it stands.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Temporaries a killed writer left of this table: its own, its indexes' and an
// import's under the table's name, whatever their case.
void remove_leftovers_of(const std::string& table) {
  const std::filesystem::path path(table);
  const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
  data::remove_leftovers(rt::io::host_file_system(), folder, path.filename().string());
}

// Opens a table that must be a frequency table, or says why not.
void open_table(rt::WorkArea& area, const std::string& table, bool writable = true) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  if (fs.kind(table) == rt::io::FileKind::Missing) throw Refusal("no such table: " + table);
  remove_leftovers_of(table);
  area.open(fs, table, writable);
  for (const rt::FieldSpec& f : data::frequency_fields()) data::frequency_field(area, f.name);
}

// A progress line on stderr, only when a person watches it.
class Progress {
 public:
  explicit Progress(const char* what) : what_(what), shown_(::isatty(2) == 1) {}
  ~Progress() {
    // The progress line has no line end of its own. This adds one if something was drawn, also
    // when an error unwinds the transfer, so that main's message starts on a fresh line.
    if (used_) std::fputc('\n', stderr);
  }
  rt::TransferProgress callback() {
    if (!shown_) return {};
    // The function keeps this, so the Progress must outlive the transfer. The leading carriage
    // return makes each count overwrite the last.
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

// The new table is built under a temporary name and takes the old one's place only when
// complete, so an interrupted import leaves the old table as it was.
void import_text(const std::string& given, const std::string& table, bool force) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  // Standard input is read twice (for its line ends, then its lines): through a file.
  std::optional<tool::SpooledStream> input;
  if (given == "-") {
    if (fs.kind(table) != rt::io::FileKind::Missing && !force) throw Refusal(table + " exists (--force replaces it)");
    input.emplace().take_standard_input();
  }
  const std::string& text = input ? input->path() : given;
  // Refuse before the new table replaces anything.
  if (fs.kind(text) == rt::io::FileKind::Missing) throw Refusal("no such file: " + text);
  if (fs.same_file(text, table)) throw Refusal("the text file and the table are one file: " + text);
  if (fs.kind(table) != rt::io::FileKind::Missing && !force)
    throw Refusal(table + " exists (--force replaces it)");
  remove_leftovers_of(table);
  rt::LineEnd line_end = rt::LineEnd::CarriageReturn;
  if (!rt::holds_carriage_return(fs, text)) {
    line_end = rt::LineEnd::LineFeed;
    std::cerr << "kelvtool: " << text << " holds no carriage return: line feeds end its lines\n";
  }
  rt::io::build_replacing(fs, table, [&](const std::string& temp) {
    rt::WorkArea area('D');
    area.create(fs, temp, data::frequency_fields());
    Progress progress("import");
    // Every record new: the version goes in with the fields, not in a second pass.
    std::string start = area.table().blank_record();
    rt::store_field_text(area.field(data::frequency_field(area, "VERSION")), data::kCurrentVersion, start.data());
    rt::append_from_delimited(area, data::sequential_fields(area), fs, text, progress.callback(), line_end, start);
    area.close();
  });
}

void export_text(const std::string& table, const std::string& given) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('D');
  open_table(area, table, false);
  Progress progress("export");
  std::vector<rt::RecNo> cannot_carry;
  // Standard output is no file to replace: the text goes through one.
  std::optional<tool::SpooledStream> output;
  if (given == "-") output.emplace();
  const std::string& text = output ? output->path() : given;
  rt::copy_to_delimited(area, data::sequential_fields(area), fs, text, progress.callback(), &cannot_carry);
  if (output) output->give_standard_output();
  if (cannot_carry.empty()) return;
  // The format has no way to write a double quote, a carriage return or byte 26 inside a
  // field: such records would not come back whole from the text file.
  std::string list;
  for (std::size_t i = 0; i < cannot_carry.size() && i < 100; ++i) {
    list += ' ';
    list += std::to_string(cannot_carry[i]);
  }
  if (cannot_carry.size() > 100) list += " ...";
  std::cerr << "kelvtool: warning: " << cannot_carry.size()
            << " records hold a double quote, carriage return or byte 26 that the text file cannot carry:" << list
            << "\n";
}

void reindex(rt::WorkArea& area) {
  rt::AreaIndexes::rebuild(rt::io::host_file_system(), area.table(), data::frequency_indexes(area.table().path()));
}

void reindex_table(const std::string& table) {
  rt::WorkArea area('A');
  open_table(area, table);
  reindex(area);
}

void pack_table(const std::string& table) {
  rt::WorkArea area('A');
  open_table(area, table);
  // Packing comes first: dropping records renumbers those behind them and left-aligning changes
  // keys, so indexes built before it would no longer fit.
  data::pack_frequency_table(area);
  reindex(area);
}

// Record numbers on stdout, one a line, written in large pieces.
class RecordList {
 public:
  ~RecordList() { flush(); }
  void add(rt::RecNo rec) {
    // Taken at the first record, after a pass has given its buffers back: no page fault.
    if (!out_) out_ = std::make_unique_for_overwrite<char[]>(kFlushAt + 16);
    char* end = std::to_chars(out_.get() + size_, out_.get() + kFlushAt + 16, rec).ptr;
    *end = '\n';
    size_ = static_cast<std::size_t>(end + 1 - out_.get());
    if (size_ >= kFlushAt) flush();
  }

 private:
  void flush() {
    if (size_ > 0) std::fwrite(out_.get(), 1, size_, stdout);
    size_ = 0;
  }
  static constexpr std::size_t kFlushAt = 1 << 16;
  std::unique_ptr<char[]> out_;
  std::size_t size_ = 0;
};

// A reader writes nothing: an index that does not fit is left for a writer to rebuild.
void report_unfitting(const std::string& path, const std::string& reason) {
  std::cerr << "kelvtool: " << path << " " << reason << ": answered from the table itself\n";
}

int seek_key(const std::string& table, const std::string& order, const std::string& text) {
  if (order.size() != 1 || order[0] < '1' || order[0] > '6') {
    std::cerr << "kelvtool: ORDER is 1 to 6\n";
    return 2;
  }
  const auto n = static_cast<std::size_t>(order[0] - '0');
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('A');
  open_table(area, table, false);
  rt::TableFile& records = area.table();
  const rt::IndexSpec spec = data::frequency_indexes(table)[n - 1];
  constexpr std::size_t kSeekPages = 64;
  RecordList out;
  if (auto index = rt::AreaIndexes::open_fitting(fs, records, spec, kSeekPages)) {
    // The keys in the index answer alone: no record is read.
    index->for_each_with_prefix(text, [&](rt::RecNo rec) { out.add(rec); });
    return 0;
  }
  report_unfitting(spec.path, rt::AreaIndexes::inspect(fs, records, {spec}).front().reason);
  rt::expr::RecordKey key(spec.key_expression, rt::field_slots(records), records.record_length());
  rt::for_each_in_key_order(
      records, key, [&](std::string_view record) { return key.key_of(record).starts_with(text); },
      [&](rt::RecNo rec) { out.add(rec); });
  return 0;
}

// A query is over in milliseconds: its buffers are kept on the heap from the first, as
// the allocator itself comes to keep them once a large one is freed, so that none is
// mapped or unmapped while the pass's threads run (which stalls them all on some machines).
void keep_buffers_on_the_heap() {
  constexpr int kMapFrom = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, kMapFrom);
  mallopt(M_TRIM_THRESHOLD, 2 * kMapFrom);
}

// The records come in order 1 without a key compared (see
// for_each_passing_in_index_order); when index 1 does not fit the table, by their keys.
void query(const std::string& table, const std::string& filter) {
  keep_buffers_on_the_heap();
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('A');
  open_table(area, table, false);
  rt::TableFile& records = area.table();
  rt::RecordCondition passing(filter, rt::field_slots(records), nullptr);
  const rt::IndexSpec order1 = data::frequency_indexes(table)[0];
  constexpr std::size_t kWalkPages = 1024;  // 4 MB, however large the index
  auto index = rt::AreaIndexes::open_fitting(fs, records, order1, kWalkPages);
  rt::expr::RecordKey key(order1.key_expression, rt::field_slots(records), records.record_length());
  RecordList out;
  if (!index) {
    report_unfitting(order1.path, rt::AreaIndexes::inspect(fs, records, {order1}).front().reason);
    rt::for_each_in_key_order(
        records, key, [&](std::string_view record) { return passing.test(record); },
        [&](rt::RecNo rec) { out.add(rec); });
    return;
  }
  rt::for_each_passing_in_index_order(records, passing, key, *index,
                                      rt::records_worth_sorting(records.record_count(), key.width()),
                                      [&](rt::RecNo rec) { out.add(rec); });
}

// Inspects and builds nothing, unlike seek and query. The reason for each unfit index goes to
// stdout, and one is enough for status 1.
int check(const std::string& table) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('A');
  open_table(area, table, false);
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
  open_table(area, table, false);
  for (std::size_t i = 0; i < area.field_count(); ++i) {
    const rt::Field& f = area.field(i);
    std::printf("%-10s %c %3u %2u\n", f.name.c_str(), static_cast<char>(f.type), f.width, f.decimals);
  }
  rt::TableFile& t = area.table();
  std::uint64_t deleted = 0;
  // Record numbers start at 1. A record's first byte is '*' when it is deleted, and the comparison
  // adds 1 or 0.
  for (rt::RecNo r = 1; r <= t.record_count(); ++r) deleted += t.record(r)[0] == '*';
  std::printf("records %u\ndeleted %llu\n", t.record_count(), static_cast<unsigned long long>(deleted));
}

// A failure in the user's terms: the table it concerns first.
std::string said(const rt::Error& e) {
  const std::string& file = e.info().values.empty() ? std::string() : e.info().values.front();
  if (rt::io::held_elsewhere(e)) return file + " is " + rt::io::kHeldDescription;
  if (e.kind() == rt::ErrorKind::Database && e.info().operation == "USE") return file + " is " + e.info().description;
  return e.what();
}

// The exchange command's table, whose leftovers go before it runs.
void remove_exchange_leftovers(const std::vector<std::string>& args) {
  const std::string& command = args[0];
  const bool exchange =
      command.starts_with("chirp-") || command.starts_with("gqrx-") || command.starts_with("sdrpp-");
  if (!exchange || args.size() < 3 || args.size() > 4) return;
  const std::string& table = command.ends_with("-import") ? args.back() : args[1];
  if (rt::io::host_file_system().kind(table) != rt::io::FileKind::Directory) remove_leftovers_of(table);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string& command = args[0];
  if (args.size() == 1 && (command == "--help" || command == "-h" || command == "help")) {
    print_usage(stdout);
    return 0;
  }
  try {
    if (command == "import" && args.size() == 3) import_text(args[1], args[2], false);
    else if (command == "import" && args.size() == 4 && args[1] == "--force") import_text(args[2], args[3], true);
    else if (command == "export" && args.size() == 3) export_text(args[1], args[2]);
    else if (command == "pack" && args.size() == 2) pack_table(args[1]);
    else if (command == "info" && args.size() == 2) show_info(args[1]);
    else if (command == "reindex" && args.size() == 2) reindex_table(args[1]);
    else if (command == "seek" && args.size() == 4) return seek_key(args[1], args[2], args[3]);
    else if (command == "query" && args.size() == 3) query(args[1], args[2]);
    else if (command == "check" && args.size() == 2) return check(args[1]);
    else if (remove_exchange_leftovers(args); const std::optional<int> status = tool::run_exchange_command(args))
      return *status;
    else return usage();
  } catch (const Refusal& e) {
    std::cerr << "kelvtool: " << e.what() << "\n";
    return 1;
  } catch (const rt::Error& e) {
    std::cerr << "kelvtool: " << said(e) << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    // What was written is a temporary, removed on the way out: the table stays as it was.
    std::cerr << "kelvtool: not enough memory to " << command << (args.size() > 1 ? " " + args[1] : "") << "\n";
    return 1;
  }
  return 0;
}
