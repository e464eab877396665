/*
 * Checks that MAKETEMP builds an empty table with the frequency layout under the given name, and
 * that neither success nor a failed write leaves TEMPLATE.MDF behind. The first test reads the
 * result back through a work area of its own. The second makes the same kind of call on a file
 * system that can be told to fail a write.
 */
#include "data/data.hpp"
#include "data_fixture.hpp"
#include "runtime/error/error.hpp"
#include "runtime/io/fault_injection.hpp"

namespace kelv::test {
namespace {

using MakeTemp = DataFilesTest;

TEST_F(MakeTemp, MakesAnEmptyTableOfTheLayoutAndLeavesNoTemplate) {
  write_table("NEW.MDF", {{"OLD AGENCY", ""}});  // replaced
  app.areas.select('A');
  data::MAKETEMP(app, "C:\\RADIO\\NEW.MDF");

  EXPECT_FALSE(app.areas.current().is_open());
  EXPECT_FALSE(exists("TEMPLATE.MDF"));
  rt::WorkArea area('D');
  area.open(rt::io::host_file_system(), t.file("NEW.MDF"));
  EXPECT_EQ(area.reccount(), 0u);
  const auto& layout = data::frequency_fields();
  ASSERT_EQ(area.field_count(), layout.size());
  for (std::size_t i = 0; i < layout.size(); ++i) {
    EXPECT_EQ(area.field(i).name, layout[i].name);
    EXPECT_EQ(area.field(i).type, layout[i].type);
    EXPECT_EQ(area.field(i).width, layout[i].width);
    EXPECT_EQ(area.field(i).decimals, 0);
  }
}

class MakeTempOnFullDisk : public DataFilesTest {
 protected:
  MakeTempOnFullDisk() : DataFilesTest(faulty) {}
  // Static, so that it already exists when the constructor hands it to the base class; an ordinary
  // member would not be constructed yet.
  static inline rt::io::FaultInjectingFileSystem faulty{rt::io::host_file_system()};
};

TEST_F(MakeTempOnFullDisk, AFailedWriteRaisesAndLeavesNoTemplate) {
  // Counted from writes(), because this shared object may already have seen writes from the
  // fixture.
  faulty.fail_write(faulty.writes() + 3);
  EXPECT_THROW(data::MAKETEMP(app, "NEW.MDF"), rt::Error);
  faulty.fail_write(0);
  EXPECT_FALSE(exists("TEMPLATE.MDF"));
}

}  // namespace
}  // namespace kelv::test
