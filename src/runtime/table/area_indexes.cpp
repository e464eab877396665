/*
 * Opens the index files that go with one table, tests whether each fits it, rebuilds those that do
 * not, and writes them back. Every open hands over the key's expression and width together with
 * table_now(), and gets back a status with, when it is Ok, the index. A fitting index passes its
 * stamp to the table, so that later questions about the stamp need not read the records again. The
 * constructor keeps each order beside the key evaluator it calls, and flush() later stamps all the
 * orders with the table's state.
 */
#include "runtime/table/area_indexes.hpp"

#include <future>

#include "runtime/error/error.hpp"
#include "runtime/table/indexes_at_once.hpp"
#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt {
namespace {

std::unique_ptr<expr::RecordKey> key_for(const TableFile& table, const IndexSpec& spec) {
  return std::make_unique<expr::RecordKey>(spec.key_expression, field_slots(table), table.record_length());
}

// The function holds a reference, so the key must outlive the order that calls it. Entry keeps the
// key on the heap, where its address survives a move into entries_, and declares it before the
// order, so the order is destroyed first.
index::RecordKeyFunction key_function(expr::RecordKey& key) {
  return [&key](std::string_view record) { return key.key_of(record); };
}

// The table as it stands; its stamp is read only when an index's noted state does not
// settle the question.
index::TableNow table_now(TableFile& table) {
  return {table.record_count(), table.file_state(), [&table] { return table.change_stamp(); }};
}

std::string status_text(index::OpenStatus status) {
  switch (status) {
    case index::OpenStatus::Ok: return "";
    case index::OpenStatus::Missing: return "missing";
    case index::OpenStatus::Damaged: return "damaged";
    case index::OpenStatus::Unclean: return "not closed cleanly";
    case index::OpenStatus::DoesNotFit: return "does not fit the table";
  }
  return "unknown";
}

// The index opened with a small cache (an inspection reads each page once at most); a
// fitting one lends the table its stamp.
index::OpenResult open_to_inspect(io::FileSystem& fs, TableFile& table, const IndexSpec& spec, expr::RecordKey& key) {
  index::OpenResult r =
      index::IndexFile::open(fs, spec.path, key.expression(), static_cast<std::uint32_t>(key.width()), table_now(table), 16);
  if (r.status == index::OpenStatus::Ok) table.adopt_stamp(r.index->identity().change_stamp);
  return r;
}

}  // namespace

void AreaIndexes::check_count(const std::vector<IndexSpec>& specs) {
  // Six specs pass; a seventh raises before any index file is touched.
  if (specs.size() > kMaxIndexes)
    raise({.kind = ErrorKind::Database, .description = "too many indexes", .operation = "SET INDEX",
           .values = {std::to_string(specs.size())}});
}

IndexState AreaIndexes::inspect_one(io::FileSystem& fs, TableFile& table, const IndexSpec& spec,
                                    expr::RecordKey& key, bool read_all) {
  index::OpenResult r = open_to_inspect(fs, table, spec, key);
  if (r.status == index::OpenStatus::Ok && read_all) {
    std::string wrong = r.index->verify();
    if (!wrong.empty()) return {index::OpenStatus::Damaged, std::move(wrong)};
  }
  return {r.status, std::move(r.reason)};
}

std::unique_ptr<index::IndexFile> AreaIndexes::open_fitting(io::FileSystem& fs, TableFile& table,
                                                           const IndexSpec& spec, std::size_t cache_pages) {
  const auto key = key_for(table, spec);
  index::OpenResult r = index::IndexFile::open(fs, spec.path, key->expression(), static_cast<std::uint32_t>(key->width()),
                                               table_now(table), cache_pages);
  if (r.status != index::OpenStatus::Ok) return nullptr;
  table.adopt_stamp(r.index->identity().change_stamp);
  // r.index is a member, not a local, so it needs the explicit move. The key evaluator ends here;
  // the open was given only its expression and width.
  return std::move(r.index);
}

std::vector<IndexState> AreaIndexes::inspect(io::FileSystem& fs, TableFile& table,
                                             const std::vector<IndexSpec>& specs, bool read_all) {
  check_count(specs);
  std::vector<IndexState> states;
  std::vector<std::unique_ptr<index::IndexFile>> opened;
  for (const IndexSpec& spec : specs) {
    index::OpenResult r = open_to_inspect(fs, table, spec, *key_for(table, spec));
    states.push_back({r.status, std::move(r.reason)});
    // Null is stored too, so that opened[i] and states[i] keep speaking of the same spec.
    opened.push_back(std::move(r.index));
  }
  if (!read_all) return states;
  // Each index is read whole on a thread of its own: the check takes the time of the
  // largest, not of all.
  std::vector<std::future<std::string>> wrong(opened.size());
  // The threads borrow raw pointers owned by opened. The futures are declared after it and so
  // destroyed first, and each waits for its thread, even when a get() below throws.
  for (std::size_t i = 0; i < opened.size(); ++i)
    if (opened[i]) wrong[i] = std::async(std::launch::async, [index = opened[i].get()] { return index->verify(); });
  for (std::size_t i = 0; i < opened.size(); ++i) {
    // An index that did not open has no future and keeps the state its open gave.
    if (!wrong[i].valid()) continue;
    std::string what = wrong[i].get();
    if (!what.empty()) states[i] = {index::OpenStatus::Damaged, std::move(what)};
  }
  return states;
}

void AreaIndexes::rebuild(io::FileSystem& fs, TableFile& table, const std::vector<IndexSpec>& specs,
                          const std::function<void(std::size_t n)>& built) {
  check_count(specs);
  build_indexes_at_once(fs, table, specs, {.parts = pass_parts(table.record_count())}, built);
}

AreaIndexes::AreaIndexes(io::FileSystem& fs, TableFile& table, const std::vector<IndexSpec>& specs,
                         std::vector<IndexState>* found, bool read_all)
    : table_(table), records_(table) {
  check_count(specs);
  if (found) found->clear();
  for (const IndexSpec& spec : specs) {
    Entry e;
    e.key = key_for(table, spec);
    const auto width = static_cast<std::uint32_t>(e.key->width());
    IndexState before;
    if (read_all) {
      before = inspect_one(fs, table, spec, *e.key, true);
      // A header that opens over damaged pages would open again: build it first.
      if (!before.fits())
        index::IndexOrder::build(fs, spec.path, e.key->expression(), width, key_function(*e.key), records_,
                                 table.change_stamp(), table.file_state());
    }
    // With read_all, a bad index has just been built, so this status could no longer tell what was
    // found; before keeps the earlier finding. Without it, this status is the finding.
    index::OpenStatus status = index::OpenStatus::Ok;
    e.order = index::IndexOrder::open_or_build(fs, spec.path, e.key->expression(), width, key_function(*e.key),
                                               records_, table_now(table), &status);
    table.adopt_stamp(e.order->file().identity().change_stamp);
    if (!read_all) before = {status, status_text(status)};
    if (found) found->push_back(std::move(before));
    entries_.push_back(std::move(e));
  }
}

AreaIndexes::~AreaIndexes() {
  try {
    flush();
  } catch (...) {
    // Left marked unclean: the next open rebuilds it.
  }
}

index::IndexOrder& AreaIndexes::order(std::size_t n) {
  // Zero is refused first, since n - 1 would wrap around. With three indexes, 3 gives entries_[2],
  // while 0 and 4 raise.
  if (n < 1 || n > entries_.size())
    raise({.kind = ErrorKind::Database, .description = "no such index", .operation = "SET ORDER",
           .values = {std::to_string(n)}});
  return *entries_[n - 1].order;
}

void AreaIndexes::flush() {
  // Stamp and state are read once, so all indexes note the same table. If one flush throws, those
  // after it stay unwritten.
  const std::uint64_t stamp = table_.change_stamp();
  const io::FileState state = table_.file_state();
  for (Entry& e : entries_) e.order->flush(stamp, state);
}

}  // namespace kelv::rt
