/*
 * Checks the table file at the level of bytes: what is written, which variations are accepted and
 * which damage is refused with an Error. The fixture writes a table of three records and keeps its
 * bytes. Tests alter a copy of them, put it at the same path and reopen it, so one damage does not
 * carry over into the next. Offsets are worked out from kHeader and kRecord, which hold for the
 * fixture's four fields only.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/error/error.hpp"
#include "runtime/table/table_file.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

using test::file_bytes;
using test::put_bytes;

// 32 bytes of file header, 32 for each of the four fields and the closing 0Dh make 161. This fits
// in one byte, so tests can change the header length through b[8] alone.
constexpr std::size_t kHeader = 32 + 4 * 32 + 1;  // the small table's header length
// The deletion mark and the four field widths: 25 bytes.
constexpr std::size_t kRecord = 1 + 10 + 5 + 1 + 8;

// Reads two bytes, low one first, which is enough for the small counts here. The casts keep a byte
// above 7Fh from turning negative.
std::uint32_t count_in_header(const std::string& b) {
  return static_cast<unsigned char>(b[4]) | static_cast<unsigned char>(b[5]) << 8;
}

class TableFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.file("T.DBF");
    WorkArea area('A');
    test::make_named_table(area, path, 3);
    // Read while the area is still open, so the writes must already have reached the file. The
    // area closes at the end of SetUp, which leaves the tests free to rewrite it.
    bytes = file_bytes(path);
  }
  std::unique_ptr<TableFile> reopen() { return TableFile::open(io::host_file_system(), path); }
  test::TempDir dir;
  std::string path;
  std::string bytes;
};

TEST_F(TableFormat, WhatWeWrite) {
  // 161 + 3 * 25 + 1 = 237, the last byte being the 1Ah end mark.
  ASSERT_EQ(bytes.size(), kHeader + 3 * kRecord + 1);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(count_in_header(bytes), 3u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8, kHeader);
  EXPECT_EQ(static_cast<unsigned char>(bytes[10]), kRecord);
  EXPECT_EQ(bytes[kHeader - 1], 0x0D);
  EXPECT_EQ(bytes.back(), 0x1A);
  // The length is given because the literal contains zero bytes; without it the string would stop
  // after NAME.
  EXPECT_EQ(bytes.substr(32, 11), std::string("NAME\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(bytes[32 + 11], 'C');
  EXPECT_EQ(bytes.substr(kHeader, 3), " r1");
}

TEST_F(TableFormat, NamesAreWrittenUpperCaseAndChecked) {
  WorkArea area('B');
  area.create(io::host_file_system(), dir.file("L.DBF"), {{"agency_nam", FieldType::Character, 5, 0}});
  EXPECT_EQ(file_bytes(dir.file("L.DBF")).substr(32, 10), "AGENCY_NAM");
  // The name has 13 characters, and the ten of AGENCY_NAM above are accepted. The second case is
  // refused for its width of 0.
  EXPECT_THROW(area.create(io::host_file_system(), dir.file("X.DBF"),
                           {{"much_too_long", FieldType::Character, 5, 0}}), Error);
  EXPECT_THROW(area.create(io::host_file_system(), dir.file("X.DBF"),
                           {{"A", FieldType::Character, 0, 0}}), Error);
}

TEST_F(TableFormat, ReadsWhatOtherWritersProduce) {
  std::string other = bytes;
  other.pop_back();                     // no 1Ah
  other.replace(32, 4, "name");         // lower-case name
  other[29] = 0x57;                     // a code page byte
  put_bytes(path, other);
  auto t = reopen();
  EXPECT_EQ(t->record_count(), 3u);
  EXPECT_EQ(t->fields()[0].name, "NAME");
  EXPECT_EQ(t->field_index("Name"), 0);
  // Appending also puts back the missing end mark, so the file comes to 161 + 4 * 25 + 1 = 262
  // bytes.
  t->append(t->blank_record());
  const std::string after = file_bytes(path);
  EXPECT_EQ(after.back(), 0x1A);
  EXPECT_EQ(after.size(), kHeader + 4 * kRecord + 1);
  EXPECT_EQ(after[29], 0x57);  // kept

  // A pad byte after 0Dh, counted in the header length.
  t.reset();
  std::string padded = bytes;
  // The zero goes in at offset 161 and pushes the records to 162, the length now given in the
  // header. Reading must start from that length, not from the byte after 0Dh.
  padded.insert(kHeader, 1, '\0');
  padded[8] = static_cast<char>(kHeader + 1);
  put_bytes(path, padded);
  auto p = reopen();
  EXPECT_EQ(p->record_count(), 3u);
  EXPECT_EQ(p->record(3).substr(0, 3), " r3");
}

TEST_F(TableFormat, CountIsReconciledFromTheSizeAndRepairedOnTheNextWrite) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    RecNo expected;
  };
  // In the first case the header says 1 but three whole records are there, so the size decides. In
  // the second a 1Ah stands where record 3 would begin, so the count of 2 holds and the 600 bytes
  // of junk are not taken for records.
  const std::vector<Case> cases = {
      {"header count behind after a crash", [](std::string& b) { b[4] = 1; }, 3},
      {"1Ah where the count says, junk after",
       [](std::string& b) { b[4] = 2; b[kHeader + 2 * kRecord] = 0x1A; b += std::string(600, 'j'); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = bytes;
    c.damage(damaged);
    put_bytes(path, damaged);
    auto t = reopen();
    EXPECT_EQ(t->record_count(), c.expected);
    std::string first(t->record(1));
    // Writing a record back unchanged is enough to correct the count in the header.
    t->write_record(1, first);
    EXPECT_EQ(count_in_header(file_bytes(path)), c.expected);
  }
}

TEST_F(TableFormat, AFileShorterThanItsHeaderSaysDoesNotOpenAndStaysAsItIs) {
  // The cuts leave two records and 7 bytes, exactly two records, and none. The torn part is not
  // counted: (218 - 161) / 25 gives 2 in the message.
  for (std::size_t cut : {kHeader + 2 * kRecord + 7, kHeader + 2 * kRecord, kHeader}) {
    SCOPED_TRACE(cut);
    std::string damaged = bytes;
    damaged.resize(cut);
    put_bytes(path, damaged);
    for (bool writable : {true, false}) {
      try {
        TableFile::open(io::host_file_system(), path, writable);
        ADD_FAILURE() << "opened";
      } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Database);
        EXPECT_EQ(e.info().description, "cut short: the header says 3 records, the file holds " +
                                            std::to_string((cut - kHeader) / kRecord));
      }
    }
    // Even an open for writing must not repair or shorten the file it refuses.
    EXPECT_EQ(file_bytes(path), damaged);
  }
  // Bytes after the last record (the end byte, more) read as before.
  put_bytes(path, bytes + "tail");
  EXPECT_EQ(reopen()->record_count(), 3u);
}

TEST_F(TableFormat, DamageIsATypedErrorNeverACrash) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  // Of the two wrong header lengths, 201 reaches into record 2 and 129 ends inside the last
  // field's description. The single pad byte accepted above shows that a length slightly past 0Dh
  // is not damage in itself.
  const std::vector<Case> cases = {
      {"empty file", [](std::string& b) { b.clear(); }},
      {"short header", [](std::string& b) { b.resize(20); }},
      {"header cut before its end", [](std::string& b) { b.resize(100); }},
      {"0Dh missing", [](std::string& b) { b[kHeader - 1] = 'X'; }},
      {"header length past 0Dh", [](std::string& b) { b[8] = static_cast<char>(kHeader + 40); }},
      {"header length before 0Dh", [](std::string& b) { b[8] = static_cast<char>(kHeader - 32); }},
      {"record length disagrees", [](std::string& b) { b[10] = static_cast<char>(kRecord + 1); }},
      {"field of width 0", [](std::string& b) { b[32 + 16] = 0; }},
      {"unknown field type", [](std::string& b) { b[32 + 11] = 'Q'; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = bytes;
    c.damage(damaged);
    put_bytes(path, damaged);
    try {
      // The open itself must find the damage, as no record is read here.
      reopen();
      ADD_FAILURE() << "opened";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Database);
      EXPECT_EQ(e.info().values.at(0), path);
    }
  }
}

TEST_F(TableFormat, MissingFileIsAnOpenError) {
  try {
    TableFile::open(io::host_file_system(), dir.file("NONE.DBF"));
    FAIL();
  } catch (const Error& e) {
    // A missing file has its own kind, Open, whereas a damaged one gives Database.
    EXPECT_EQ(e.kind(), ErrorKind::Open);
  }
}

TEST_F(TableFormat, EveryFlippedHeaderByteOpensOrRaises) {
  // Covers the header and the first record: 186 positions with 4 values each, 744 files in all.
  for (std::size_t at = 0; at < kHeader + kRecord; ++at) {
    for (unsigned char value : {0x00, 0x0D, 0x1A, 0xFF}) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(value);
      put_bytes(path, damaged);
      try {
        WorkArea area('A');
        area.open(io::host_file_system(), path);
        // Damage that the open lets through must also survive a walk over the records. An Error is
        // a fine outcome; another exception or a crash fails the test.
        for (area.go_top(); !area.eof(); area.skip()) area.text(0);
      } catch (const Error&) {
      }
    }
  }
}

}  // namespace
}  // namespace kelv::rt
