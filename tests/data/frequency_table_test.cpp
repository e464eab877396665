// The screenless table operations refuse a table that is not a frequency table before
// they change it.
#include <gtest/gtest.h>

#include <functional>

#include "tables/frequency_table.hpp"
#include "runtime/error/error.hpp"
#include "support/temp_dir.hpp"

namespace kelv::test {
namespace {

// Runs each operation on a table whose only field is FREQUENCY and expects a Database error that
// names the missing VERSION. The table is then closed and opened again, so the record count and
// the field compared come from the file and not from the work area's memory.
TEST(FrequencyTableOperations, ATableWithoutVersionIsRefusedAsItWasFound) {
  struct Case {
    const char* what;
    int records;  // all marked deleted, frequencies with leading blanks
    std::function<void(rt::WorkArea&)> operation;
  };
  const Case cases[] = {
      {"placeholder of an empty table", 0, data::add_placeholder_if_empty},
      {"pack that would empty the table", 2, data::pack_frequency_table},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    rt::WorkArea area('A');
    area.create(rt::io::host_file_system(), dir.file("OTHER.MDF"), {{"FREQUENCY", rt::FieldType::Character, 10, 0}});
    for (int i = 0; i < c.records; ++i) {
      area.append_blank();
      area.replace(0, "  154.190");
      area.delete_record();
    }
    try {
      c.operation(area);
      ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.kind(), rt::ErrorKind::Database);
      EXPECT_NE(std::string(e.what()).find("no field VERSION"), std::string::npos) << e.what();
    }
    area.close();
    area.open(rt::io::host_file_system(), dir.file("OTHER.MDF"));
    ASSERT_EQ(area.reccount(), rt::RecNo(c.records));
    if (c.records) {
      // The text stored has nine characters in a field of ten, hence the one blank at the end. The
      // two leading blanks must still be there: an operation that tidied the frequencies before it
      // failed would have removed them.
      EXPECT_EQ(area.raw(0), "  154.190 ");
    }
  }
}

}  // namespace
}  // namespace kelv::test
