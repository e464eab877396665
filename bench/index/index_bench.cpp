// Index and filter micro-benchmarks on 1,000,000 synthetic frequency records.
//   bench_index [DIR]                 all figures, index files written in DIR (default /tmp)
//   bench_index build-memory WIDTH    peak memory of one bulk build (run as a child)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/expr/expression.hpp"
#include "runtime/expr/record_key.hpp"
#include "runtime/expr/record_scope.hpp"
#include "runtime/index/index_file.hpp"
#include "runtime/index/index_order.hpp"
#include "runtime/index/passing_records.hpp"
#include "runtime/io/file_system.hpp"

using namespace kelv::rt;

namespace {

constexpr std::uint32_t kRecords = 1'000'000;

struct Field { const char* name; std::size_t width; char type; };
// The code below picks fields by their place in this list (slots[1] is AGENCY_NAM, slots[7] is
// GROUP), so a field moved or inserted here changes what it fills, filters and updates. The widths
// add up to 191, which makes a record of 192 bytes with the deletion mark.
constexpr Field kFields[] = {
    {"FREQ_NUM", 3, 'C'}, {"AGENCY_NAM", 25, 'C'}, {"FREQUENCY", 10, 'C'}, {"CALLSIGN", 8, 'C'},
    {"CITY", 20, 'C'},    {"COUNTY", 20, 'C'},     {"STATE", 2, 'C'},      {"GROUP", 20, 'C'},
    {"POSITION", 3, 'C'}, {"PRINT", 1, 'L'},       {"VERSION", 4, 'C'},    {"TONES", 13, 'C'},
    {"COMMENTS", 12, 'C'}, {"DOORCOMM", 50, 'C'},
};
// The order matters: the prefix seeks use the first key and the group filter the fifth. By the
// field widths the keys are 35, 35, 43, 55, 55 and 3 bytes wide, the same widths the memory
// figures are taken for.
constexpr const char* kKeys[] = {"agency_nam+frequency", "frequency+agency_nam",
                                 "callsign+agency_nam+frequency", "city+agency_nam+frequency",
                                 "group+agency_nam+frequency", "position"};

// Offsets start at 1 because byte 0 of a record is its deletion mark. FREQ_NUM is then at 1,
// AGENCY_NAM at 4 and FREQUENCY at 29; length comes back as 192.
std::vector<expr::FieldSlot> layout(std::size_t& length) {
  std::vector<expr::FieldSlot> slots;
  std::size_t offset = 1;
  for (const Field& f : kFields) {
    slots.push_back({f.name, offset, f.width, f.type});
    offset += f.width;
  }
  length = offset;
  return slots;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string word(std::mt19937& rng, int letters) {
  std::string w;
  for (int i = 0; i < letters; ++i) w += static_cast<char>('A' + rng() % 26);
  return w;
}

// Cuts a value that is too long for its field and writes no padding after a short one, so the
// record must be filled with blanks beforehand.
void put(std::string& rec, const expr::FieldSlot& f, const std::string& v) {
  std::memcpy(&rec[f.offset], v.data(), std::min(v.size(), f.width));
}

// The whole table lies in one block of memory, so the timings hold index and filter work but no
// reading of a table file.
class Table final : public index::RecordSource {
 public:
  Table(std::size_t length, const std::vector<expr::FieldSlot>& slots) : length_(length) {
    // A fixed seed, so that repeated runs of the program measure the same records.
    std::mt19937 rng(1);
    std::vector<std::string> agencies, cities, groups;
    const char* kinds[] = {"POLICE", "FIRE", "SHERIFF", "EMS", "PUBLIC WORKS", "SCHOOLS", "TRANSIT"};
    // The name starts with exactly six letters, which the prefix seeks rely on. With 3,000 names
    // for a million records, about 333 records share each one.
    for (int i = 0; i < 3000; ++i) agencies.push_back(word(rng, 6) + " " + kinds[rng() % 7]);
    for (int i = 0; i < 800; ++i) cities.push_back(word(rng, 3 + rng() % 9));
    for (int i = 0; i < 60; ++i) groups.push_back(std::string(kinds[i % 7]) + " " + word(rng, 4));
    bytes_.assign(std::size_t{kRecords} * length, ' ');
    for (std::uint32_t r = 0; r < kRecords; ++r) {
      std::string rec(length, ' ');
      char freq[16];
      std::snprintf(freq, sizeof freq, "%u.%03u", static_cast<unsigned>(30 + rng() % 900), static_cast<unsigned>(rng() % 1000));
      put(rec, slots[1], agencies[rng() % agencies.size()]);
      put(rec, slots[2], freq);
      put(rec, slots[3], word(rng, 3) + std::to_string(rng() % 1000));
      put(rec, slots[4], cities[rng() % cities.size()]);
      put(rec, slots[6], (rng() % 5 == 0) ? "NV" : "CA");
      put(rec, slots[7], groups[rng() % groups.size()]);
      put(rec, slots[8], std::to_string(rng() % 1000));
      put(rec, slots[9], "F");
      put(rec, slots[10], "3.50");
      std::memcpy(&bytes_[std::size_t{r} * length], rec.data(), length);
    }
  }
  RecNo record_count() override { return kRecords; }
  // Records count from 1: record 1 starts at byte 0 and record 2 at byte 192. Record 0 must not be
  // asked for. The view points into the table itself, so it shows later changes made through
  // mutable_record.
  std::string_view record(RecNo rec) override {
    return {&bytes_[std::size_t{rec - 1} * length_], length_};
  }
  char* mutable_record(RecNo rec) { return &bytes_[std::size_t{rec - 1} * length_]; }

 private:
  std::size_t length_;
  std::string bytes_;
};

// Peak memory of one bulk build of kRecords keys of `width` bytes, keys made up on the fly
// so that no table weighs on the figure.
int build_memory(std::uint32_t width, const std::string& dir) {
  // ru_maxrss is a high-water mark that never falls, so the growth means something only in a
  // process that has not yet used much memory. On Linux the mark also survives exec, which is why
  // a child must be started from a small parent.
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  index::IndexIdentity id{"k", width, kRecords, 1, {}};
  index::IndexFile::build(io::host_file_system(), dir + "/memory.idx", id, [&](RecNo rec, char* out) {
    // The key depends on the record number alone, so asking twice for the same record gives the
    // same bytes.
    std::uint64_t h = rec * 0x9E3779B97F4A7C15ull;
    for (std::uint32_t i = 0; i < width; ++i) {
      h ^= h >> 29;
      h *= 0xBF58476D1CE4E5B9ull;
      // The top five bits give 0 to 31, so every byte is a printable character from 'A' on.
      out[i] = static_cast<char>('A' + (h >> 59));
    }
  });
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // Linux reports ru_maxrss in kilobytes.
  const double grown = static_cast<double>(after.ru_maxrss - before.ru_maxrss) * 1024.0;
  // The parent reads this number from standard output, so nothing else may be printed there before
  // it. For width 35 the keys take 35,000,000 bytes, and a growth of 70,000,000 prints 2.00.
  std::printf("%.2f\n", grown / (double{kRecords} * width));
  io::host_file_system().remove(dir + "/memory.idx");
  return 0;
}

// Runs this same program again with its output going into a pipe and returns the figure it prints,
// or -1 when there is no pipe or nothing arrives.
double child_build_memory(const char* self, std::uint32_t width, const std::string& dir) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    const std::string w = std::to_string(width);
    execl("/proc/self/exe", self, "build-memory", w.c_str(), dir.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails. _exit skips the stdio flush, which would otherwise write the
    // parent's copied buffer a second time.
    _exit(127);
  }
  // The parent must give up its own write end, or the read below would never see the end of the
  // pipe if the child died without printing.
  close(fds[1]);
  char buf[64] = {};
  // One byte is held back in the zeroed buffer, so the text is always terminated for atof.
  const ssize_t got = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return got > 0 ? std::atof(buf) : -1;
}

// Supplies the one name that is not a field of the record. The accessor reads value at each
// evaluation, so a new value takes effect without parsing again, but this object must outlive the
// expressions bound to it.
class GroupOpen final : public expr::Scope {
 public:
  std::string value;
  expr::Accessor bind(std::string_view name) override {
    if (name != "group_open") return {};
    return [this] { return expr::Value::of_text(value); };
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Must come before the directory is read from argv[1], or the child would take build-memory for
  // a folder name.
  if (argc >= 3 && std::strcmp(argv[1], "build-memory") == 0)
    return build_memory(static_cast<std::uint32_t>(std::atoi(argv[2])), argc >= 4 ? argv[3] : "/tmp");
  const std::string dir = argc >= 2 ? argv[1] : "/tmp";
  io::FileSystem& fs = io::host_file_system();

  // Before the table exists, so that the children start small.
  for (std::uint32_t w : {35u, 43u, 55u, 3u})
    std::printf("build peak memory, width %2u: %.2f x the key bytes\n", w, child_build_memory(argv[0], w, dir));

  std::size_t length = 0;
  const std::vector<expr::FieldSlot> slots = layout(length);
  auto t0 = std::chrono::steady_clock::now();
  Table table(length, slots);
  std::printf("generated %u records in %.2f s\n", kRecords, seconds_since(t0));

  // Held by pointer because the key functions given to the indexes refer to these objects, which
  // must stay in place for as long as the indexes are open.
  std::vector<std::unique_ptr<expr::RecordKey>> keys;
  for (const char* k : kKeys) keys.push_back(std::make_unique<expr::RecordKey>(k, slots, length));

  double all = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    expr::RecordKey& key = *keys[i];
    t0 = std::chrono::steady_clock::now();
    index::IndexOrder::build(fs, dir + "/BENCH" + std::to_string(i + 1) + ".IDX", key.expression(),
                             static_cast<std::uint32_t>(key.width()),
                             [&key](std::string_view r) { return key.key_of(r); }, table, 1);
    const double s = seconds_since(t0);
    all += s;
    std::printf("build %-30s width %2zu: %.3f s\n", key.expression().c_str(), key.width(), s);
  }
  std::printf("build of all six indexes: %.3f s\n", all);

  std::vector<std::unique_ptr<index::IndexOrder>> orders;
  for (std::size_t i = 0; i < 6; ++i) {
    expr::RecordKey* key = keys[i].get();
    // Path, expression, width and key function are the same as in the build above, so the files
    // just written are the ones opened.
    orders.push_back(index::IndexOrder::open_or_build(
        fs, dir + "/BENCH" + std::to_string(i + 1) + ".IDX", key->expression(),
        static_cast<std::uint32_t>(key->width()), [key](std::string_view r) { return key->key_of(r); },
        table, 1));
  }

  // Prefix seeks: the agency name's first six letters of random records.
  std::mt19937 rng(7);
  std::vector<std::string> prefixes;
  // Skips the deletion mark and the three bytes of FREQ_NUM to reach AGENCY_NAM at offset 4.
  for (int i = 0; i < 10000; ++i) prefixes.emplace_back(table.record(1 + rng() % kRecords).substr(1 + 3, 6));
  for (const auto& p : prefixes) orders[0]->seek(p);  // warm the page cache once
  t0 = std::chrono::steady_clock::now();
  std::uint64_t found = 0;
  for (const auto& p : prefixes) found += orders[0]->seek(p) != 0;
  double s = seconds_since(t0);
  std::printf("10,000 prefix seeks: %.3f ms, %.2f us a seek (%llu found)\n", s * 1e3, s * 1e6 / 1e4,
              static_cast<unsigned long long>(found));

  t0 = std::chrono::steady_clock::now();
  std::uint64_t visited = 0;
  // Record 0 marks the end. The count printed should be 1,000,000, one visit for each record.
  for (RecNo r = orders[0]->first(); r != 0; r = orders[0]->next()) ++visited;
  std::printf("skip through all records in index order: %.3f s (%llu)\n", seconds_since(t0),
              static_cast<unsigned long long>(visited));

  // A three-condition filter over every record.
  expr::RecordScope scope(slots);
  // In xBase .AND. binds tighter than .OR., so a record from NV passes whatever its city and
  // agency; that alone is about one in five.
  expr::Expression filter = expr::Expression::parse(
      "city >= 'M'.AND.('FIRE' $ agency_nam).OR.state == 'NV'", scope);
  t0 = std::chrono::steady_clock::now();
  std::uint64_t passing = 0;
  for (RecNo r = 1; r <= kRecords; ++r) {
    // The filter reads its fields through the scope, so the record must be set before each test.
    scope.set_record(table.record(r));
    passing += filter.test();
  }
  s = seconds_since(t0);
  std::printf("three-condition filter over all records: %.3f s, %.1f ns a record (%llu pass)\n", s,
              s * 1e9 / kRecords, static_cast<unsigned long long>(passing));

  // Movement under a filter: every record tested by evaluating, against the bitmap.
  index::PassingRecords bitmap(table, [&](std::string_view r) {
    scope.set_record(r);
    return filter.test();
  }, nullptr);
  t0 = std::chrono::steady_clock::now();
  // The same filter over the same records, so this count, the evaluated one above and the steps
  // below should all agree.
  const std::size_t bitmap_count = bitmap.count();
  std::printf("filter bitmap computed: %.3f s (%zu pass)\n", seconds_since(t0), bitmap_count);
  t0 = std::chrono::steady_clock::now();
  std::uint64_t stepped = 0;
  // Starting after 0 includes record 1, and 0 coming back ends the walk.
  for (RecNo r = bitmap.next_after(0); r != 0; r = bitmap.next_after(r)) ++stepped;
  std::printf("skip through the passing records with the bitmap: %.3f s (%llu)\n", seconds_since(t0),
              static_cast<unsigned long long>(stepped));

  // The tracked group's filter: computed by testing each record, and through the group
  // index (order 5), whose keys begin with the group.
  GroupOpen group_open;
  // Six characters, used as a prefix: POLICE takes in all nine of the sixty groups that begin with
  // it. Both ways of computing the filter rest on xBase's =, which by default compares only up to
  // the length of the right side.
  group_open.value = std::string(table.record(1).substr(slots[7].offset, 6));
  expr::RecordScope group_scope(slots, &group_open);
  expr::Expression group_filter = expr::Expression::parse("group=group_open", group_scope);
  auto group_passes = [&](std::string_view r) {
    group_scope.set_record(r);
    return group_filter.test();
  };
  index::PassingRecords by_testing(table, group_passes, [&] { return group_open.value; });
  index::PassingRecords by_index(table, group_passes, [&] { return group_open.value; },
                                 [&](const std::function<void(RecNo)>& mark) {
                                   orders[4]->file().for_each_with_prefix(group_open.value, mark);
                                 });
  t0 = std::chrono::steady_clock::now();
  const std::size_t tested = by_testing.count();
  // Kept before t0 is restarted for the second way. The two counts printed should be equal.
  s = seconds_since(t0);
  t0 = std::chrono::steady_clock::now();
  const std::size_t indexed = by_index.count();
  std::printf("group filter bitmap: %.3f s testing each record, %.3f s through the group index (%zu, %zu pass)\n",
              s, seconds_since(t0), tested, indexed);

  // One record replaced with six indexes kept current: every key field changes. The first
  // round meets pages not yet read since the open; the second runs on a warm cache.
  constexpr int kUpdates = 10000;
  std::string old_record;
  for (const char* round : {"first touch", "warm"}) {
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kUpdates; ++i) {
      const RecNo rec = 1 + rng() % kRecords;
      char* bytes = table.mutable_record(rec);
      // The old bytes must be copied before the change, since now looks at the same memory and
      // each index needs both the old and the new key.
      old_record.assign(bytes, length);
      // These are the six fields the keys are made of. Only the first byte of each is overwritten,
      // which is enough to move an entry far away in an index whose key starts with that field.
      for (std::size_t f : {1u, 2u, 3u, 4u, 7u, 8u}) bytes[slots[f].offset] = static_cast<char>('A' + rng() % 26);
      const std::string_view now(bytes, length);
      for (auto& o : orders) o->replaced(rec, old_record, now);
    }
    s = seconds_since(t0);
    // The time includes picking and copying the record; 0.05 s for the round prints 5.00 us.
    std::printf("one-record update with six indexes (%s): %.2f us\n", round, s * 1e6 / kUpdates);
  }
  t0 = std::chrono::steady_clock::now();
  for (auto& o : orders) o->flush(2);
  std::printf("flush of six indexes after the updates: %.3f s\n", seconds_since(t0));
  // Closes the indexes before their files are removed.
  orders.clear();
  for (int i = 1; i <= 6; ++i) fs.remove(dir + "/BENCH" + std::to_string(i) + ".IDX");
  return 0;
}
