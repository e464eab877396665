// A crash at any write while indexed records change: whatever survives opens to the
// right order, either because an index fits or because it is rebuilt.
#include <gtest/gtest.h>

#include <algorithm>

#include "area_index_fixture.hpp"
#include "runtime/io/fault_injection.hpp"
#include "table_fixture.hpp"

namespace kelv::test {
namespace {

using rt::RecNo;

class AreaIndexCrash : public AreaIndexTest {
 protected:
  // Changes through `fs`: one key moved, one record appended, then the close.
  void change(rt::io::FileSystem& fs) {
    rt::WorkArea w('B');
    w.open(fs, table_path());
    w.set_indexes(fs, specs());
    w.go_to(2);
    w.replace(0, "ZOO");
    w.append_blank();
    w.replace(0, "ACE");
    w.close();
  }
  // Order 1 as the records say: by NAME+FREQ, equal keys in record order.
  std::vector<RecNo> expected_order() {
    std::vector<std::pair<std::string, RecNo>> keyed;
    area.set_controlling(0);
    for (area.go_top(); !area.eof(); area.skip(1))
      keyed.emplace_back(std::string(area.raw(0)) + std::string(area.raw(1)), area.recno());
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RecNo> out;
    for (const auto& k : keyed) out.push_back(k.second);
    area.set_controlling(1);
    return out;
  }
};

TEST_F(AreaIndexCrash, EveryWriteOfAChangeAndItsClose) {
  make({{"POLICE", "1", "A"}, {"FIRE", "2", "B"}, {"AMBUL", "3", "C"}});
  open_indexes();
  area.close();
  std::vector<std::string> saved;
  for (const std::string& path : {table_path(), specs()[0].path, specs()[1].path, specs()[2].path})
    saved.push_back(file_bytes(path));
  auto restore = [&] {
    const std::string paths[] = {table_path(), specs()[0].path, specs()[1].path, specs()[2].path};
    for (std::size_t i = 0; i < saved.size(); ++i) put_bytes(paths[i], saved[i]);
  };

  rt::io::FaultInjectingFileSystem counting(fs());
  change(counting);
  const std::uint64_t writes = counting.writes();
  ASSERT_GT(writes, 5u);

  for (std::uint64_t nth = 1; nth <= writes; ++nth) {
    SCOPED_TRACE("crash at write " + std::to_string(nth));
    restore();
    rt::io::FaultInjectingFileSystem faulty(fs());
    faulty.crash_at_write(nth);
    EXPECT_THROW(change(faulty), rt::io::SimulatedCrash);
    area.open(fs(), table_path());
    area.set_indexes(fs(), specs());
    const std::vector<RecNo> expected = expected_order();
    EXPECT_EQ(walk(), expected);
    area.close();
  }
}

}  // namespace
}  // namespace kelv::test
