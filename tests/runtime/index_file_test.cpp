/*
 * Exercises an index file of fixed-width keys, from its bulk build to its behaviour on damaged
 * pages and interrupted writes. A build writes the file from a table; an open compares the stored
 * expression, width, record count and change stamp with those expected and gives either a usable
 * index or the reason why not. Contents are checked against a reference set of key and record
 * pairs. After updates the new table state must be recorded before the index is closed, or the
 * next open finds that it does not fit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "runtime/error/error.hpp"
#include "runtime/index/index_file.hpp"
#include "runtime/index/index_format.hpp"
#include "runtime/index/index_order.hpp"
#include "runtime/io/fault_injection.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/index_fixture.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt::index {
namespace {

using Entries = std::set<std::pair<std::string, RecNo>>;

class IndexFileTest : public ::testing::Test {
 protected:
  io::FileSystem& fs = io::host_file_system();
  test::TempDir dir;
  // Initialised from dir, which therefore has to be declared before it.
  std::string path = dir.file("KELVA.IDX");

  // The last member is left empty, so the state of the table file is unknown and the stamp decides
  // whether the index fits.
  IndexIdentity identity(std::uint32_t width, std::uint32_t count, std::uint64_t stamp = 7) {
    return IndexIdentity{"agency_nam", width, count, stamp, {}};
  }
  // Takes the record count at the moment of the call; records added to the table later make the
  // file stale until it is updated or built again.
  void build(test::FakeTable& t, std::uint64_t stamp = 7) {
    IndexFile::build(fs, path, identity(static_cast<std::uint32_t>(t.width()), t.record_count(), stamp),
                     [&](RecNo rec, char* out) { t.build_keys(rec, out); });
  }
  std::unique_ptr<IndexFile> open(test::FakeTable& t, std::uint64_t stamp = 7) {
    OpenResult r = IndexFile::open(fs, path, identity(static_cast<std::uint32_t>(t.width()), t.record_count(), stamp));
    // An ASSERT returns without a value and cannot be used in a function that returns one, hence
    // EXPECT.
    EXPECT_EQ(r.status, OpenStatus::Ok) << r.reason;
    return std::move(r.index);
  }
  // Collects the entries and checks on the way that each pair is greater than the one before. The
  // set alone would hide a wrong order or an entry met twice.
  static Entries walk_forward(IndexFile& ix) {
    Entries seen;
    std::pair<std::string, RecNo> last;
    for (Position at = ix.first(); at.valid(); at = ix.next(at)) {
      std::pair<std::string, RecNo> e{std::string(ix.key_at(at)), ix.record_at(at)};
      // On the first round there is no previous entry to compare with.
      if (!seen.empty()) {
        EXPECT_LT(last, e);
      }
      seen.insert(e);
      last = e;
    }
    return seen;
  }
  // Returns the record numbers in the order met, with repeats kept, so that the caller can compare
  // the sequence itself.
  static std::vector<RecNo> walk_backward(IndexFile& ix) {
    std::vector<RecNo> recs;
    for (Position at = ix.last(); at.valid(); at = ix.prev(at)) recs.push_back(ix.record_at(at));
    return recs;
  }
  // The reference is taken from the table's own records, numbered from 1, and owes nothing to the
  // index.
  static Entries entries_of(test::FakeTable& t) {
    Entries e;
    for (RecNo r = 1; r <= t.record_count(); ++r) e.emplace(std::string(test::FakeTable::key_of(t.record(r))), r);
    return e;
  }
  void flip_byte(std::uint64_t offset) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(static_cast<std::streamoff>(offset));
    char c;
    f.get(c);
    // Reading moved the position on by one, and a file stream also needs a seek between reading
    // and writing.
    f.seekp(static_cast<std::streamoff>(offset));
    // The exclusive or changes the byte whatever its value: 0x41 becomes 0x61.
    f.put(static_cast<char>(c ^ 0x20));
  }
};

std::string random_key(std::mt19937& rng, std::size_t width) {
  std::string k(width, ' ');
  // Gives 1 to width letters from A to D and leaves blanks behind them. The width must not be 0,
  // as the remainder would be undefined.
  const std::size_t len = 1 + rng() % width;
  for (std::size_t i = 0; i < len; ++i) k[i] = static_cast<char>('A' + rng() % 4);  // many equal keys
  return k;
}

// A table of `n` random keys of `width`, many of them equal.
test::FakeTable random_table(std::size_t width, int n, std::mt19937& rng) {
  test::FakeTable t(width);
  for (int i = 0; i < n; ++i) t.add(random_key(rng, width));
  return t;
}

TEST_F(IndexFileTest, BulkBuildOrdersByKeyThenRecordNumber) {
  for (std::uint32_t n : {0u, 1u, 68u, 5000u}) {
    test::FakeTable t(5);
    // Seeded with the size, so a failing size can be repeated with the same keys.
    std::mt19937 rng(n);
    for (std::uint32_t i = 0; i < n; ++i) t.add(random_key(rng, 5));
    build(t);
    auto ix = open(t);
    EXPECT_EQ(walk_forward(*ix), entries_of(t)) << n;
    std::vector<RecNo> back = walk_backward(*ix);
    EXPECT_EQ(back.size(), n);
    std::vector<RecNo> leaf_by_leaf;
    ix->for_each_record([&](RecNo rec) { leaf_by_leaf.push_back(rec); });
    // Three ways through the index must agree: forward, backward, and record by record from leaf
    // to leaf.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(leaf_by_leaf, back);
    EXPECT_EQ(ix->verify(), "");
  }
}

TEST_F(IndexFileTest, SeekFindsTheFirstKeyBeginningWithTheText) {
  test::FakeTable t(6);
  // Records are numbered in this order: POLICE is 1 and 4, FIRE 2, FIREWK 3, AMBUL 5, ZULU 6.
  for (const char* k : {"POLICE", "FIRE", "FIREWK", "POLICE", "AMBUL", "ZULU"}) t.add(k);
  build(t);
  auto ix = open(t);
  struct Case { const char* text; RecNo expected; };
  const Case cases[] = {
      {"", 5},          // every key begins with the empty text: the first in order
      {"FIRE", 2},      {"FIREW", 3}, {"POL", 1},  // equal keys: lowest record number first
      {"ZULU", 6},      // the last key of the index
      {"ZULU  ", 6},    // blanks of the key count as its characters
      {"fire", 0},      // case-sensitive
      {"B", 0},         {"ZZ", 0},  // no key begins with it, between keys and past the last
      {"POLICEX", 0},   // longer than the key
  };
  for (const Case& c : cases) {
    const Position at = ix->seek(c.text);
    // Record numbers start at 1, so 0 can stand for nothing found.
    EXPECT_EQ(at.valid() ? ix->record_at(at) : 0u, c.expected) << '"' << c.text << '"';
  }
}

TEST_F(IndexFileTest, UpdatesMatchAReferenceAndSurviveReopening) {
  std::mt19937 rng(42);
  test::FakeTable t = random_table(12, 3000, rng);
  build(t);
  Entries expected = entries_of(t);
  {
    auto ix = open(t);
    for (int step = 0; step < 20000; ++step) {
      // Each step adds a record, changes the key of one, or takes an entry out and puts it back;
      // the table, the index and the reference set are kept in step.
      const int what = static_cast<int>(rng() % 3);
      if (what == 0) {
        const RecNo rec = t.add(random_key(rng, 12));
        ix->insert(test::FakeTable::key_of(t.record(rec)), rec);
        expected.emplace(std::string(test::FakeTable::key_of(t.record(rec))), rec);
      } else {
        const RecNo rec = 1 + rng() % t.record_count();
        // Copied before the record is overwritten, because replace needs the old key to find the
        // entry.
        const std::string old_key(test::FakeTable::key_of(t.record(rec)));
        if (what == 1) {
          t.set(rec, random_key(rng, 12));
          const std::string new_key(test::FakeTable::key_of(t.record(rec)));
          ix->replace(old_key, new_key, rec);
          // Erasing before adding matters when the new random key equals the old one; the other
          // order would lose the entry from the reference.
          expected.erase({old_key, rec});
          expected.emplace(new_key, rec);
        } else {
          // Erase and put back, as a delete of an entry and its return would.
          EXPECT_TRUE(ix->erase(old_key, rec));
          // An entry is identified by key and record number together, so equal keys of other
          // records do not make the second erase succeed.
          EXPECT_FALSE(ix->erase(old_key, rec));
          ix->insert(old_key, rec);
        }
      }
    }
    EXPECT_EQ(walk_forward(*ix), expected);
    EXPECT_EQ(ix->entry_count(), expected.size());
    EXPECT_EQ(ix->verify(), "");
    // Records the grown table and its new stamp, 8. Without this the open below, which expects
    // both, would not fit.
    ix->set_table_state(t.record_count(), 8);
    ix->flush();
  }
  auto again = open(t, 8);
  EXPECT_EQ(walk_forward(*again), expected);
  EXPECT_EQ(again->verify(), "");
}

TEST_F(IndexFileTest, SmallCacheEvictsAndWritesBack) {
  std::mt19937 rng(3);
  test::FakeTable t = random_table(40, 4000, rng);
  build(t);
  Entries expected = entries_of(t);
  {
    // The 16 limits the cache. In the end 8000 entries of 40 + 4 bytes need at least 86 pages of
    // 4096, so pages changed early have to be written out and read again.
    OpenResult r = IndexFile::open(fs, path, identity(40, t.record_count()), 16);
    ASSERT_EQ(r.status, OpenStatus::Ok);
    for (int i = 0; i < 4000; ++i) {
      const RecNo rec = t.add(random_key(rng, 40));
      r.index->insert(test::FakeTable::key_of(t.record(rec)), rec);
      expected.emplace(std::string(test::FakeTable::key_of(t.record(rec))), rec);
    }
    // No flush follows, so the destructor alone has to bring the changes to the file.
    r.index->set_table_state(t.record_count(), 7);
  }  // closed by its destructor
  auto ix = open(t);
  EXPECT_EQ(walk_forward(*ix), expected);
}

TEST_F(IndexFileTest, OpenTellsWhatDoesNotFit) {
  test::FakeTable t(4);
  for (const char* k : {"A", "B", "C"}) t.add(k);
  // Asked before the first build, so that there is no file yet.
  EXPECT_EQ(IndexFile::open(fs, path, identity(4, 3)).status, OpenStatus::Missing);
  build(t);
  struct Case { IndexIdentity expected; OpenStatus status; };
  // One property differs in each refused case: the record count, the stamp, the key width or the
  // expression.
  const Case cases[] = {
      {identity(4, 3), OpenStatus::Ok},
      {identity(4, 4), OpenStatus::DoesNotFit},        // the table gained a record elsewhere
      {identity(4, 3, 8), OpenStatus::DoesNotFit},     // rewritten by another program
      {identity(5, 3), OpenStatus::DoesNotFit},
      {IndexIdentity{"city", 4, 3, 7, {}}, OpenStatus::DoesNotFit},
  };
  for (const Case& c : cases) EXPECT_EQ(IndexFile::open(fs, path, c.expected).status, c.status);
}

TEST_F(IndexFileTest, AnUnchangedTableFileSparesTheStamp) {
  test::FakeTable t(4);
  for (const char* k : {"A", "B", "C"}) t.add(k);
  constexpr std::int64_t kSecond = 1'000'000'000;
  // Noted three seconds after the file's last change, long enough for the state to be relied on
  // without asking for the stamp.
  const io::FileState settled{.inode = 5, .size = 100, .modified_ns = 1, .changed_ns = 10 * kSecond,
                              .taken_ns = 13 * kSecond};
  io::FileState recent = settled;
  // Noted 10 ms after the change. Another write so close by might leave the same time behind, so
  // an equal state proves nothing yet.
  recent.taken_ns = recent.changed_ns + kSecond / 100;
  io::FileState touched = settled;  // size and modification time put back, not the change time
  touched.changed_ns += 1;
  // Moves the noting to 16 seconds, about six after the change, so that this state counts as
  // settled too and can be noted further down.
  touched.taken_ns += 3 * kSecond;
  auto build_noting = [&](const io::FileState& noted) {
    IndexIdentity id = identity(4, 3);
    id.table_state = noted;
    IndexFile::build(fs, path, id, [&](RecNo rec, char* out) { t.build_keys(rec, out); });
  };
  struct Case {
    const char* what;
    io::FileState noted, now;
    std::uint64_t stamp_now;
    bool stamp_asked;
    OpenStatus status;
  };
  // The file is built with stamp 7. In the first case the stamp would now be 8 and the open still
  // succeeds, which shows that the equal, settled state was enough. Where the state cannot decide,
  // the stamp does.
  const Case cases[] = {
      {"same file, settled: the stamp is not asked", settled, settled, 8, false, OpenStatus::Ok},
      {"same file, noted too soon after its change", recent, recent, 8, true, OpenStatus::DoesNotFit},
      {"same file, noted too soon, same stamp", recent, recent, 7, true, OpenStatus::Ok},
      {"another change time", settled, touched, 8, true, OpenStatus::DoesNotFit},
      {"another change time, same stamp", settled, touched, 7, true, OpenStatus::Ok},
      {"state unknown", {}, {}, 7, true, OpenStatus::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, because a successful open may itself note a new state in the file.
    build_noting(c.noted);
    bool asked = false;
    // The stamp is passed as a function, so that its cost arises just when it is needed; the flag
    // shows whether it was called.
    const TableNow now{3, c.now, [&] {
                         asked = true;
                         return c.stamp_now;
                       }};
    OpenResult r = IndexFile::open(fs, path, "agency_nam", 4, now);
    EXPECT_EQ(r.status, c.status) << r.reason;
    EXPECT_EQ(asked, c.stamp_asked);
    if (r.status == OpenStatus::Ok) {
      EXPECT_EQ(r.index->identity().change_stamp, 7u);
    }
  }
  // Found fitting by its stamp, the index notes the settled state it was opened with.
  build_noting(recent);
  // The result is a temporary, so the index is closed again before the next open reads the file.
  ASSERT_EQ(IndexFile::open(fs, path, "agency_nam", 4, TableNow{3, touched, [] { return std::uint64_t{7}; }}).status,
            OpenStatus::Ok);
  bool asked = false;
  const TableNow again{3, touched, [&] {
                         asked = true;
                         // A stamp that would not fit: if the open asked for it, the check below
                         // would fail.
                         return std::uint64_t{8};
                       }};
  EXPECT_EQ(IndexFile::open(fs, path, "agency_nam", 4, again).status, OpenStatus::Ok);
  EXPECT_FALSE(asked);
}

TEST_F(IndexFileTest, AnIndexInTheOldLayoutDoesNotFit) {
  test::FakeTable t(4);
  for (const char* k : {"B", "A", "C"}) t.add(k);
  // Version 1 held numbers in host order, version 2 no table file state: rebuilt, told
  // apart by the version alone (under a good checksum).
  auto build_as_version = [&](std::uint32_t version) {
    build(t);
    auto f = fs.open(path, io::OpenMode::ReadWrite);
    std::string h(kPageSize, '\0');
    f->read_at(0, h.data(), kPageSize);
    // The version is stored lowest byte first. The length is given because the literal contains
    // zero bytes.
    EXPECT_EQ(h.substr(header_offset::kVersion, 4), std::string("\3\0\0\0", 4));
    put_u32(h.data() + header_offset::kVersion, version);
    // The header's checksum covers the bytes before it, so it has to be computed after the version
    // is in place.
    put_u32(h.data() + header_offset::kChecksum, checksum(h.data(), header_offset::kChecksum));
    f->write_at(0, h.data(), kPageSize);
  };
  struct Case { std::uint32_t version; OpenStatus status; };
  // The earlier versions are known and reported as not fitting. A version never used, or one newer
  // than this program, counts as damage.
  const Case cases[] = {
      {1, OpenStatus::DoesNotFit},
      {2, OpenStatus::DoesNotFit},
      {0, OpenStatus::Damaged},
      {kFormatVersion + 1, OpenStatus::Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    build_as_version(c.version);
    EXPECT_EQ(IndexFile::open(fs, path, identity(4, 3)).status, c.status);
  }
  // The callers that open an index rebuild it.
  build_as_version(1);
  OpenStatus found;
  {
    // open_or_build reports through its last argument what it found before building. The first
    // record is 2, as A was added second.
    auto order = IndexOrder::open_or_build(fs, path, "agency_nam", 4, &test::FakeTable::key_of, t, 7, &found);
    EXPECT_EQ(order->first(), 2u);
  }
  EXPECT_EQ(found, OpenStatus::DoesNotFit);
  // The file on disk has been replaced by one that opens normally; the block above closed the
  // index first.
  EXPECT_EQ(IndexFile::open(fs, path, identity(4, 3)).status, OpenStatus::Ok);
}

TEST_F(IndexFileTest, DamageIsReportedNeverTrusted) {
  std::mt19937 rng(5);
  test::FakeTable t = random_table(8, 2000, rng);
  build(t);
  // Header damage: a byte of the expression, the magic, the checksum.
  for (std::uint64_t offset : {52u, 0u, 4095u}) {
    build(t);
    flip_byte(offset);
    EXPECT_EQ(IndexFile::open(fs, path, identity(8, 2000)).status, OpenStatus::Damaged) << offset;
    fs.remove(path);  // without our magic it is nobody's index: never rebuilt over
  }
  // A flipped byte in a leaf: the open succeeds, reading the leaf fails cleanly.
  build(t);
  // Page 3, byte 100. The open does not read this leaf, so the damage shows on reading it.
  flip_byte(4096 * 3 + 100);
  auto ix = open(t);
  // verify describes what it finds in a text and does not throw, while the walk below does.
  EXPECT_NE(ix->verify(), "");
  try {
    walk_forward(*ix);
    ADD_FAILURE() << "damaged page read";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Database);
  }
  // Two entries of a leaf swapped and the checksum made good again: a walk still never
  // shows them out of order.
  build(t);
  {
    auto f = fs.open(path, io::OpenMode::ReadWrite);
    std::string page(kPageSize, '\0');
    f->read_at(kPageSize, page.data(), kPageSize);
    // An entry is the key of 8 bytes followed by a record number of 4.
    const std::size_t e = 8 + 4;
    // Exchanges entry 0 with entry 5 of the first leaf, which starts 5 * 12 = 60 bytes further on.
    std::swap_ranges(page.begin() + kPageHeaderSize, page.begin() + kPageHeaderSize + e,
                     page.begin() + kPageHeaderSize + 5 * e);
    // A page keeps its checksum in its first four bytes, computed over the 4092 after them.
    put_u32(page.data(), checksum(page.data() + 4, kPageSize - 4));
    f->write_at(kPageSize, page.data(), kPageSize);
  }
  auto swapped = open(t);
  EXPECT_THROW(walk_forward(*swapped), Error);
  EXPECT_THROW(swapped->for_each_record([](RecNo) {}), Error);
  EXPECT_NE(swapped->verify(), "");

  // Any single flipped byte behind the magic is caught, by the open or the check.
  build(t);
  const std::uint64_t size = fs.open(path, io::OpenMode::Read)->size();
  // The step is three short of a page, so the place within the page shifts each time: bytes 8, 5
  // and 2 of the first three pages, then byte 4095. Checksums, headers and entries all get their
  // turn.
  for (std::uint64_t offset = 8; offset < size; offset += 4093) {
    // Built again each time, so that a single byte is wrong.
    build(t);
    flip_byte(offset);
    OpenResult r = IndexFile::open(fs, path, identity(8, 2000));
    if (r.status == OpenStatus::Ok) {
      EXPECT_NE(r.index->verify(), "") << offset;
    } else {
      EXPECT_EQ(r.status, OpenStatus::Damaged) << offset;
    }
  }
  // Cut short, or not an index at all.
  build(t);
  {
    auto f = fs.open(path, io::OpenMode::ReadWrite);
    // 2000 entries of 12 bytes need at least six leaves beside the header, so five pages cannot be
    // the whole file.
    f->truncate(4096 * 5);
  }
  EXPECT_EQ(IndexFile::open(fs, path, identity(8, 2000)).status, OpenStatus::Damaged);
  io::write_all_replacing(fs, path, "short");
  EXPECT_EQ(IndexFile::open(fs, path, identity(8, 2000)).status, OpenStatus::Damaged);
}

// Pages whose checksums are made good again after a change only the tree shows: the
// check must still find each.
TEST_F(IndexFileTest, CheckFindsBranchesAndLinksThatLie) {
  std::mt19937 rng(11);
  test::FakeTable t = random_table(8, 3000, rng);
  const std::size_t e = 8 + 4;
  // Rewrites page `no` through `edit`, its checksum (or the header's) made good.
  auto edit_page = [&](std::uint32_t no, const std::function<void(char*)>& edit) {
    auto f = fs.open(path, io::OpenMode::ReadWrite);
    std::string page(kPageSize, '\0');
    f->read_at(std::uint64_t{no} * kPageSize, page.data(), kPageSize);
    edit(page.data());
    // Page 0 is the header and keeps its checksum elsewhere than the other pages do.
    if (no == 0) put_u32(page.data() + header_offset::kChecksum, checksum(page.data(), header_offset::kChecksum));
    else put_u32(page.data(), checksum(page.data() + 4, kPageSize - 4));
    f->write_at(std::uint64_t{no} * kPageSize, page.data(), kPageSize);
  };
  // Read from the header at the time of the call, since the page number of the root depends on the
  // build.
  auto root = [&] {
    std::string h(kPageSize, '\0');
    fs.open(path, io::OpenMode::Read)->read_at(0, h.data(), kPageSize);
    return get_u32(h.data() + header_offset::kRoot);
  };
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  // The edits rely on the page layout: a leaf has its entry count at byte 6, its next page at 8
  // and its previous one at 12, and the entries follow the header. The byte 0x7F lies above the
  // letters A to D used in the keys. The entry count in the header is separate from the table's
  // record count, so changing it does not disturb the open.
  const Case cases[] = {
      {"two children of the root swapped",
       [&] {
         edit_page(root(), [&](char* p) {
           // A branch has its first child at byte 8 and the second behind the first separator,
           // which is as long as an entry.
           const std::uint32_t a = get_u32(p + 8), b = get_u32(p + kPageHeaderSize + e);
           put_u32(p + 8, b);
           put_u32(p + kPageHeaderSize + e, a);
         });
       }},
      {"a separator raised above the entries after it",
       [&] { edit_page(root(), [&](char* p) { p[kPageHeaderSize] = '\x7F'; }); }},
      {"a leaf linked on past its neighbour", [&] { edit_page(1, [&](char* p) { put_u32(p + 8, 3); }); }},
      {"a leaf linked back to nowhere", [&] { edit_page(2, [&](char* p) { put_u32(p + 12, 0); }); }},
      {"the last entry of a leaf gone",
       [&] { edit_page(1, [&](char* p) { put_u16(p + 6, static_cast<std::uint16_t>(get_u16(p + 6) - 1)); }); }},
      {"one entry more in the header",
       [&] { edit_page(0, [&](char* p) { put_u32(p + header_offset::kEntryCount, get_u32(p + header_offset::kEntryCount) + 1); }); }},
      {"a record number 0", [&] { edit_page(2, [&](char* p) { put_recno(p + kPageHeaderSize + 8, 0); }); }},
  };
  build(t);
  // Makes sure that verify accepts the untouched file, as otherwise the cases below would show
  // nothing.
  EXPECT_EQ(open(t, 7)->verify(), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(t);
    c.spoil();
    OpenResult r = IndexFile::open(fs, path, identity(8, 3000));
    // The open has to succeed here: the checksums are good, and these faults show just when the
    // tree is checked as a whole.
    ASSERT_EQ(r.status, OpenStatus::Ok) << r.reason;
    EXPECT_NE(r.index->verify(), "");
  }
}

TEST_F(IndexFileTest, CrashDuringUpdatesLeavesAnUncleanIndex) {
  std::mt19937 rng(9);
  test::FakeTable t = random_table(8, 3000, rng);
  build(t);
  // A crash at every write of an update session and its flush: the file is either the
  // old clean one (crash before the dirty mark) or announces itself as unclean.
  for (std::uint64_t crash_at = 1;; ++crash_at) {
    // Starts from a clean file for each crash point; the previous round may have left it half
    // changed.
    build(t);
    io::FaultInjectingFileSystem faulty(fs);
    faulty.crash_at_write(crash_at);
    bool finished = false;
    try {
      OpenResult r = IndexFile::open(faulty, path, identity(8, 3000));
      ASSERT_EQ(r.status, OpenStatus::Ok);
      // Adds records 3001 to 3300 under a key that sorts behind those of the table. The table
      // itself is not changed and still describes the old state.
      for (RecNo rec = 1; rec <= 300; ++rec) r.index->insert(std::string(8, 'Z'), 3000 + rec);
      r.index->set_table_state(3300, 7);
      r.index->flush();
      // Reached when the session made fewer writes than crash_at, so that no crash occurred; this
      // ends the loop.
      finished = true;
    } catch (const io::SimulatedCrash&) {
    }
    // Opened through the plain file system, as after a restart, once with the old record count and
    // once with the new.
    const OpenStatus after_old = IndexFile::open(fs, path, identity(8, 3000)).status;
    const OpenStatus after_new = IndexFile::open(fs, path, identity(8, 3300)).status;
    if (finished) {
      EXPECT_EQ(after_new, OpenStatus::Ok);
      break;
    }
    EXPECT_TRUE(after_old == OpenStatus::Ok || after_old == OpenStatus::Unclean) << crash_at;
    // An interrupted session must not pass for a finished one.
    EXPECT_NE(after_new, OpenStatus::Ok) << crash_at;
    // A file that still opens as the old one must also hold the old entries in full, with none of
    // the added ones.
    if (after_old == OpenStatus::Ok) {
      auto ix = open(t);
      EXPECT_EQ(walk_forward(*ix), entries_of(t));
    }
    // Ends the test if the session never completes, since the loop has no bound of its own.
    ASSERT_LT(crash_at, 1000u);
  }
}

TEST_F(IndexFileTest, CrashDuringRebuildKeepsTheOldFile) {
  test::FakeTable t(8);
  for (int i = 0; i < 1000; ++i) t.add("K" + std::to_string(i));
  build(t);
  // Added after the build, so the rebuild would record 1001 entries where the old file has 1000.
  t.add("NEW");
  io::FaultInjectingFileSystem faulty(fs);
  faulty.crash_at_write(2);
  EXPECT_THROW(IndexFile::build(faulty, path, identity(8, t.record_count()),
                                [&](RecNo rec, char* out) { t.build_keys(rec, out); }),
               io::SimulatedCrash);
  // The old file opens with its old count, so the rebuild had not written over it when it was cut
  // off.
  EXPECT_EQ(IndexFile::open(fs, path, identity(8, 1000)).status, OpenStatus::Ok);
}

}  // namespace
}  // namespace kelv::rt::index
