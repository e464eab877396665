// The code table that comes with the system and its index.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/io/file_system.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::codes {
namespace {

// The folder is a macro set by the build, so the test reads the delivered files in place.
const std::string kFolder = KELV_PROGRAM_DIR;

TEST(ShippedCodeTable, TheTenCodesInUpperCaseInTheIndexOrderOfTheirText) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('A');
  // The test only reads these files; it writes no record and rebuilds no index.
  area.open(fs, kFolder + "/KELV35.001", false);
  ASSERT_EQ(area.field_count(), 2u);
  EXPECT_EQ(area.field(0).name, "CODE_NUM");
  EXPECT_EQ(area.field(0).width, 10u);
  EXPECT_EQ(area.field(1).name, "USAGE");
  EXPECT_EQ(area.field(1).width, 50u);

  const auto states = area.set_indexes(fs, {{kFolder + "/KELV35.002", "code_num"}});
  // The walk below follows the index, so it proves nothing unless the index fits; hence the test
  // stops here.
  ASSERT_TRUE(states.at(0).fits()) << "the index comes fitting its table: " << states.at(0).reason;
  std::set<std::string> codes;
  std::string previous;
  for (area.go_top(); !area.eof(); area.skip(1)) {
    const std::string code = area.text(0), usage = area.text(1);
    // The comparison starts from an empty text, which precedes every code, and equal neighbours
    // are allowed.
    EXPECT_LE(previous, code) << "index order is the order of the code text";
    previous = code;
    // Cuts the blank fill of the ten-character field, so that 10-4 is stored without it; a code
    // filling the field is taken whole.
    codes.insert(code.substr(0, code.find(' ')));
    EXPECT_NE(usage.find_first_not_of(' '), std::string::npos) << code;
    for (const char c : usage) EXPECT_FALSE(c >= 'a' && c <= 'z') << code << ": " << usage;
  }
  // Each number from 1 to 99 must be present, while further codes are allowed.
  for (int n = 1; n <= 99; ++n) EXPECT_TRUE(codes.count("10-" + std::to_string(n))) << "10-" << n;
}

}  // namespace
}  // namespace kelv::codes
