/*
 * Checks that GETNAME joins the first two letters of the table in use to the time of day, so
 * KELV.MDF at 12:00:00 gives KE120000.CMT, and passes over a name already taken.
 */
#include <fstream>

#include "data/data.hpp"
#include "data_fixture.hpp"

namespace kelv::test {
namespace {

using GetName = DataFilesTest;

// The fixture's clock starts at 12:00:00; INUSE is KELV.MDF.
TEST_F(GetName, InUseAndTheTimeOfDayAndTheNextSecondWhenTaken) {
  const std::string first = data::GETNAME(app);
  EXPECT_EQ(first, "KE120000.CMT");
  std::ofstream(t.file(first)) << "taken";
  const std::string second = data::GETNAME(app);
  EXPECT_EQ(second, "KE120001.CMT") << "the first free name a second later";
  EXPECT_EQ(data::GETNAME(app), second) << "nothing created: the same name again";
}

}  // namespace
}  // namespace kelv::test
