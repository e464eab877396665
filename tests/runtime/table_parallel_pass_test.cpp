// A pass shared among threads against one pass in record order.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/error/error.hpp"
#include "runtime/table/parallel_pass.hpp"
#include "runtime/table/work_area.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

TEST(ParallelPass, RangesCoverEveryRecordInOrderOnWordBoundaries) {
  struct Case {
    RecNo records;
    std::size_t parts;
  };
  for (const Case c : {Case{0, 4}, Case{1, 4}, Case{63, 2}, Case{64, 2}, Case{65, 2}, Case{100, 4},
                       Case{6400, 3}, Case{6401, 7}, Case{1000000, 15}}) {
    const std::vector<RecordRange> ranges = split_records(c.records, c.parts);
    ASSERT_FALSE(ranges.empty());
    EXPECT_LE(ranges.size(), c.parts);
    RecNo next = 1;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      EXPECT_EQ(ranges[i].first, next) << c.records << " in " << c.parts << ", range " << i;
      if (i + 1 < ranges.size()) {
        EXPECT_EQ(ranges[i].count % 64, 0u) << c.records << " in " << c.parts << ", range " << i;
        EXPECT_GT(ranges[i].count, 0u) << c.records << " in " << c.parts << ", range " << i;
      }
      next += ranges[i].count;
    }
    EXPECT_EQ(next, c.records + 1) << c.records << " in " << c.parts;
  }
}

std::string named(const WorkArea& area, RecNo rec, const std::string& prefix = "r") {
  std::string record = area.table().blank_record();
  const std::string name = prefix + std::to_string(rec);
  record.replace(1, name.size(), name);
  return record;
}

// "rec=NAME" of every record a pass over `ranges` visits, the parts joined in order.
std::vector<std::string> names_seen(WorkArea& area, const std::vector<RecordRange>& ranges) {
  std::vector<std::vector<std::string>> seen(ranges.size());
  parallel_pass(area.table(), ranges, [&](std::size_t part, const RecordChunk& chunk) {
    for (RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec) {
      std::string name(chunk.record(rec).substr(1, 10));
      name.erase(name.find_last_not_of(' ') + 1);
      seen[part].push_back(std::to_string(rec) + "=" + name);
    }
  });
  std::vector<std::string> joined;
  for (const auto& s : seen) joined.insert(joined.end(), s.begin(), s.end());
  return joined;
}

// Read copied and read in place.
TEST(ParallelPass, PartsJoinedInOrderGiveEveryRecordOnce) {
  for (const bool in_place : {false, true}) {
    // More records than one read takes, so each range is read in several chunks.
    test::TempDir dir;
    WorkArea area('A');
    area.read_passes_in_place(in_place);
    area.create(io::host_file_system(), dir.file("T.DBF"), test::small_fields());
    RecNo records = 30000;
    std::string batch;
    for (RecNo rec = 1; rec <= records; ++rec) batch += named(area, rec);
    area.append_records(batch);
    // 200: more ranges than threads, each thread taking the next range.
    for (std::size_t parts : {std::size_t{1}, std::size_t{4}, std::size_t{13}, std::size_t{200}}) {
      const std::vector<std::string> joined = names_seen(area, split_records(records, parts));
      ASSERT_EQ(joined.size(), records) << parts << " parts, in place " << in_place;
      for (RecNo rec = 1; rec <= records; ++rec)
        ASSERT_EQ(joined[rec - 1], std::to_string(rec) + "=r" + std::to_string(rec)) << parts << " parts";
    }

    // A record changed and records appended since the last pass are seen by the next, a
    // few and then more than the table had room for in place.
    area.go_to(5);
    area.replace(0, std::string("changed"));
    for (const RecNo more : {RecNo{10}, RecNo{20000}}) {
      batch.clear();
      for (RecNo rec = records + 1; rec <= records + more; ++rec) batch += named(area, rec, "a");
      area.append_records(batch);
      records += more;
      const std::vector<std::string> joined = names_seen(area, split_records(records, 4));
      ASSERT_EQ(joined.size(), records) << "in place " << in_place;
      EXPECT_EQ(joined[4], "5=changed") << "in place " << in_place;
      EXPECT_EQ(joined[records - 1], std::to_string(records) + "=a" + std::to_string(records));
    }

    // With more ranges than threads, too, the lowest failing range's error is the one raised.
    for (int run = 0; run < 5; ++run) {
      try {
        parallel_pass(area.table(), split_records(records, 200), [](std::size_t part, const RecordChunk&) {
          if (part == 7 || part == 150) throw std::runtime_error("range " + std::to_string(part));
        });
        FAIL() << "no error";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "range 7");
      }
    }

    // A file cut short under the open table: the pass says so instead of reading past it.
    std::filesystem::resize_file(dir.file("T.DBF"), std::filesystem::file_size(dir.file("T.DBF")) / 2);
    try {
      parallel_pass(area.table(), split_records(records, 4), [](std::size_t, const RecordChunk&) {});
      FAIL() << "no error for a short file, in place " << in_place;
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Database);
    }
  }
}

TEST(ParallelPass, TheLowestFailingPartsErrorIsRaised) {
  for (int run = 0; run < 20; ++run) {
    try {
      run_parts(6, [](std::size_t part) {
        if (part == 2 || part == 4) throw std::runtime_error("part " + std::to_string(part));
      });
      FAIL() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "part 2");
    }
  }
}

}  // namespace
}  // namespace kelv::rt
