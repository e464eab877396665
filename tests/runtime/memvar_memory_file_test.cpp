/*
 * Checks the format that saves variables to a file and restores them, together with the Date and
 * Value types it carries. encode and decode work on bytes in memory, save and restore put them in
 * files, and decode_complete_part keeps what is whole in a damaged file. Expected bytes are built
 * by hand, so that an error made alike in writing and reading cannot hide.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/error/error.hpp"
#include "runtime/io/fault_injection.hpp"
#include "runtime/memvar/memory_file.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt::memvar {
namespace {

// A 32-byte header as the layout lays it out, built by hand.
std::string header(const char* name, unsigned char type, unsigned char b16, unsigned char b17) {
  std::string h(32, '\0');
  // Copies the name without its NUL; the zeros around it end the name, as long as it is shorter
  // than the eleven bytes before the type.
  h.replace(0, std::char_traits<char>::length(name), name);
  h[11] = static_cast<char>(type);
  // For text these two bytes hold the length, low byte first and with the closing NUL counted:
  // "C:" gives 3, 0.
  h[16] = static_cast<char>(b16);
  h[17] = static_cast<char>(b17);
  return h;
}

// Takes a list rather than a literal, so that zero bytes inside the data are kept.
std::string bytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

Date day(int y, int m, int d) { return Date::from_calendar({y, m, d}); }

TEST(MemoryFile, WritesTheExactLayout) {
  const std::vector<Variable> vars = {
      {"var1", Value::number(3)},
      {"VAR2", Value::text("C:")},
      {"VAR3", Value::logical(true)},
      {"VAR4", Value::date(day(2000, 1, 1))},
      {"VAR5", Value::logical(false)},
      {"VAR6", Value::text("")},
  };
  // The type byte is the type letter with the high bit set: N, 0x4E, becomes 0xCE. Numbers are
  // doubles with the low byte first, so 3 ends in 0x08 0x40. A date is stored as its day number in
  // the same way, 2451545 for 1 January 2000. Names come out in upper case, and 0x1A closes the
  // file.
  const std::string expected =
      header("VAR1", 0xCE, 10, 0) + bytes({0, 0, 0, 0, 0, 0, 0x08, 0x40}) +
      header("VAR2", 0xC3, 3, 0) + std::string("C:\0", 3) +
      header("VAR3", 0xCC, 1, 0) + bytes({1}) +
      header("VAR4", 0xC4, 1, 0) + bytes({0, 0, 0, 0x80, 0x2C, 0xB4, 0x42, 0x41}) +
      header("VAR5", 0xCC, 1, 0) + bytes({0}) +
      header("VAR6", 0xC3, 1, 0) + bytes({0}) +
      bytes({0x1A});
  EXPECT_EQ(encode(vars), expected);
}

TEST(MemoryFile, EveryTypeComesBackInFileOrder) {
  // Chosen at the edges: 300 characters need the second length byte, a 0x1A inside text must not
  // end the file, and ten characters are the longest name.
  const std::vector<Variable> vars = {
      {"EMPTY", Value::text("")},
      {"CP437", Value::text("\x80\xB0\xDB caf\x82 \x1A end")},
      {"LONG", Value::text(std::string(300, 'x'))},
      {"ZERO", Value::number(0)},
      {"NEG", Value::number(-12.5)},
      {"BIG", Value::number(1e15)},
      {"PI", Value::number(3.14159265358979)},
      {"TENTH", Value::number(0.1)},
      {"YES", Value::logical(true)},
      {"NO", Value::logical(false)},
      {"BLANK", Value::date(Date())},
      {"LEAP", Value::date(day(2000, 2, 29))},
      {"LAST", Value::date(day(9999, 12, 31))},
      {"FIRST", Value::date(day(1, 1, 1))},
      {"ABCDEFGHIJ", Value::text("ten-character name")},
  };
  EXPECT_EQ(decode(encode(vars)), vars);
}

TEST(MemoryFile, SavesTheVariablesWithThePrefixAndRestoresThem) {
  test::TempDir dir;
  const std::string path = dir.file("KELV35.CFG");
  const std::vector<Variable> vars = {
      {"VAR1", Value::text("")},  // a drive beyond G: has no number
      {"OTHER", Value::number(7)},
      {"var2", Value::text("H:")},
      {"VAR12", Value::text("POLICE")},
      {"VA", Value::logical(true)},
  };
  // The prefix matches in any case, so "Var" takes VAR1, var2 and VAR12. VA is shorter than the
  // prefix and stays out, as does OTHER.
  save(io::host_file_system(), path, vars, "Var");
  const std::vector<Variable> expected = {
      {"VAR1", Value::text("")}, {"VAR2", Value::text("H:")}, {"VAR12", Value::text("POLICE")}};
  EXPECT_EQ(restore(io::host_file_system(), path), expected);
  EXPECT_FALSE(std::filesystem::exists(path + ".$$$"));

  save(io::host_file_system(), path, vars, "");
  EXPECT_EQ(restore(io::host_file_system(), path).size(), vars.size());
}

TEST(MemoryFile, ReadsASettingsFileWrittenElsewhere) {
  // Written by a separate script from the published layout (fuzz/corpus holds it).
  const auto vars = restore(io::host_file_system(),
                            KELV_SOURCE_DIR "/fuzz/corpus/memory_file/settings.mem");
  ASSERT_EQ(vars.size(), 12u);
  // The names are numbered in file order, so vars[2] below is VAR3.
  for (std::size_t i = 0; i < vars.size(); ++i) EXPECT_EQ(vars[i].name, "VAR" + std::to_string(i + 1));
  EXPECT_EQ(vars[0].value, Value::number(3));
  EXPECT_EQ(vars[2].value, Value::text("\\RADIO\\"));
  EXPECT_EQ(vars[9].value, Value::text("C:\\RADIO\\KELVF.IDX"));
  EXPECT_EQ(vars[11].value, Value::text("POLICE"));
}

TEST(MemoryFile, ASaveOnAFullDiskLeavesTheOldFile) {
  test::TempDir dir;
  const std::string path = dir.file("KELV35.CFG");
  const std::vector<Variable> old_vars = {{"VAR1", Value::number(3)}};
  save(io::host_file_system(), path, old_vars, "VAR");

  io::FaultInjectingFileSystem faulty(io::host_file_system());
  // The fault hits the first write of the save, before the old file has been replaced; restore
  // must still find the 3.
  faulty.fail_write(1, 10);
  const std::vector<Variable> new_vars = {{"VAR1", Value::number(4)}};
  EXPECT_THROW(save(faulty, path, new_vars, "VAR"), Error);
  EXPECT_EQ(restore(io::host_file_system(), path), old_vars);
}

TEST(MemoryFile, RestoreOfAMissingFileIsAnOpenError) {
  test::TempDir dir;
  try {
    restore(io::host_file_system(), dir.file("NONE.MEM"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Open);
  }
}

TEST(MemoryFile, EveryTruncationIsAnError) {
  const std::vector<Variable> vars = {{"A", Value::text("abc")}, {"B", Value::number(1.5)},
                                      {"C", Value::logical(true)}, {"D", Value::date(day(1990, 5, 17))}};
  const std::string file = encode(vars);
  // Tries every length from 0 up to one byte short. Even the last case, where just the end mark is
  // missing, must throw.
  for (std::size_t n = 0; n < file.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_THROW(decode(std::string_view(file).substr(0, n)), Error);
  }
}

TEST(MemoryFile, TheCompletePartOfAFileThatEndsEarly) {
  const std::vector<Variable> vars = {{"A", Value::text("abc")}, {"B", Value::number(1.5)}, {"C", Value::logical(true)}};
  const std::string file = encode(vars);
  // A takes a header and "abc" with its NUL, B a header and a double: 76 bytes, after which C
  // begins.
  const std::size_t second_ends = 32 + 4 + 32 + 8;
  EXPECT_EQ(decode_complete_part(file), vars);
  EXPECT_EQ(decode_complete_part(""), std::vector<Variable>{});
  EXPECT_EQ(decode_complete_part(file.substr(0, 20)), std::vector<Variable>{}) << "cut in the first header";
  // Five bytes of C's header are not enough for a variable, so A and B come back alone.
  EXPECT_EQ(decode_complete_part(file.substr(0, second_ends + 5)), std::vector<Variable>(vars.begin(), vars.begin() + 2));
  EXPECT_EQ(decode_complete_part(file.substr(0, second_ends) + std::string(40, 'x')),
            std::vector<Variable>(vars.begin(), vars.begin() + 2))
      << "damage after whole variables cuts the file there";
  // Here the very first header is complete but makes no sense, which gives nullopt. A file that is
  // merely too short, like the 20 bytes above, gives an empty list instead.
  EXPECT_EQ(decode_complete_part(std::string(60, 'x')), std::nullopt) << "not a memory file";
}

TEST(MemoryFile, DamageIsAClearError) {
  const std::string end = bytes({0x1A});
  const std::string nan = bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x7F});
  struct Case {
    const char* what;
    std::string file;
  };
  // Each case breaks one rule and keeps the rest valid, so the error can only come from that rule.
  // The plain 'C' lacks the high bit, and the eleven N's leave no room for a NUL. The length 0xFF
  // 0xFF claims 65535 bytes where four follow. The two bad dates are infinity and -1 as doubles.
  const Case cases[] = {
      {"unknown type", header("X", 'C', 2, 0) + std::string("a\0", 2) + end},
      {"name without end", std::string(11, 'N') + header("", 0xCC, 1, 0).substr(11) + bytes({1}) + end},
      {"empty name", header("", 0xCC, 1, 0) + bytes({1}) + end},
      {"text without its NUL", header("X", 0xC3, 2, 0) + "ab" + end},
      {"text of length 0", header("X", 0xC3, 0, 0) + end},
      {"text past the end", header("X", 0xC3, 0xFF, 0xFF) + "abc" + end},
      {"number not finite", header("X", 0xCE, 10, 0) + nan + end},
      {"date out of range", header("X", 0xC4, 1, 0) + bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x7F}) + end},
      {"negative date", header("X", 0xC4, 1, 0) + bytes({0, 0, 0, 0, 0, 0, 0xF0, 0xBF}) + end},
      {"no end mark", header("X", 0xCC, 1, 0) + bytes({1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // The second argument is the name the error must report; decode itself opens no file.
      decode(c.file, "KELV35.CFG");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Misc);
      EXPECT_EQ(e.info().operation, "RESTORE");
      EXPECT_EQ(e.info().values, std::vector<std::string>{"KELV35.CFG"});
    }
  }
}

TEST(MemoryFile, ToleratesWhatOtherWritersLeave) {
  // Garbage after the name's NUL, any non-zero logical byte, bytes after the end mark.
  std::string h = header("FLAG", 0xCC, 1, 0);
  // FLAG ends at the NUL in byte 4, so the z in byte 6 is no part of the name.
  h[6] = 'z';
  // 0xFF counts as true. Reading stops at the first 0x1A, and the three bytes after it are
  // ignored.
  const std::string file = h + bytes({0xFF, 0x1A, 0, 0, 0x1A});
  EXPECT_EQ(decode(file), (std::vector<Variable>{{"FLAG", Value::logical(true)}}));
  EXPECT_TRUE(decode(bytes({0x1A})).empty());
}

TEST(MemoryFile, RefusesToWriteWhatTheLayoutCannotHold) {
  // The layout has no room for a name of eleven characters and no type for an undefined value.
  // Text of 65535 characters needs 65536 bytes with its NUL, one more than two length bytes can
  // tell.
  const std::vector<std::vector<Variable>> cases = {
      {{"", Value::number(1)}},
      {{"ELEVENCHARS", Value::number(1)}},
      {{"UNDEF", Value()}},
      {{"HUGE", Value::text(std::string(65535, 'x'))}},
  };
  for (const auto& vars : cases) {
    SCOPED_TRACE(vars[0].name);
    EXPECT_THROW(encode(vars), Error);
  }
  // One character less gives 65535 with the NUL, the largest length that fits.
  EXPECT_NO_THROW(encode(std::vector<Variable>{{"MAX", Value::text(std::string(65534, 'x'))}}));
}

TEST(Date, ConvertsBetweenCalendarAndDayNumbers) {
  struct Case {
    CalendarDate date;
    std::int32_t day_number;
  };
  // Known day numbers around the leap rules: 29 February 2000 exists and lies 59 days after 1
  // January, while 1900 had no such day before 1 March. The first and last day are the limits of
  // Date itself.
  const Case cases[] = {
      {{2000, 1, 1}, 2451545}, {{1, 1, 1}, Date::kFirstDay}, {{9999, 12, 31}, Date::kLastDay},
      {{2000, 2, 29}, 2451604}, {{1900, 3, 1}, 2415080}, {{1858, 11, 17}, 2400001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day_number);
    const Date d = Date::from_calendar(c.date);
    EXPECT_EQ(d.day_number(), c.day_number);
    // Going back from the day number must give the same date, so both directions are checked at
    // each point.
    const CalendarDate back = d.calendar();
    EXPECT_EQ(back.year, c.date.year);
    EXPECT_EQ(back.month, c.date.month);
    EXPECT_EQ(back.day, c.date.day);
  }
  EXPECT_TRUE(Date().blank());
}

TEST(Value, ReadingAsAnotherTypeIsAnExpressionError) {
  const Value text = Value::text("abc");
  EXPECT_EQ(text.type_letter(), 'C');
  EXPECT_EQ(Value().type_letter(), 'U');
  EXPECT_EQ(text.as_text(), "abc");
  try {
    // Reading never converts: asking text for a number throws, and so does each mismatch below.
    text.as_number();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Expression);
  }
  EXPECT_THROW(Value::number(1).as_logical(), Error);
  EXPECT_THROW(Value::logical(true).as_date(), Error);
  EXPECT_THROW(Value().as_text(), Error);
  // Values of different types are unequal, even where 1 and true might be taken for the same.
  EXPECT_NE(Value::number(1), Value::logical(true));
}

}  // namespace
}  // namespace kelv::rt::memvar
