// A filter that reads a variable: its bitmap computed on other threads while records change.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "area_index_fixture.hpp"
#include "runtime/error/error.hpp"
#include "runtime/table/expression_filter.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

TEST(ExpressionFilter, ChangesWhileTheBitmapIsComputedElsewhereAreNotLost) {
  // Large enough that the pass is still running when the records below change.
  test::TempDir dir;
  WorkArea area('A');
  area.create(io::host_file_system(), dir.file("T.DBF"), test::small_fields());
  const RecNo records = 200'000;
  std::string batch;
  std::vector<bool> in_group(records + 1, false);
  for (RecNo rec = 1; rec <= records; ++rec) {
    std::string record = area.table().blank_record();
    in_group[rec] = rec % 100 == 0;
    record.replace(1, 3, in_group[rec] ? "EMS" : "CTY");
    batch += record;
  }
  area.append_records(batch);
  TableFile& table = area.table();
  test::TextVariables vars;
  vars.values["group_open"] = "EMS";
  ExpressionFilter filter(table, "name=group_open", &vars);

  // The pass begins with the filter. Once it has judged record 7 records change, it among
  // them, and one is added.
  const auto start = std::chrono::steady_clock::now();
  while (!filter.known(7)) ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  std::vector<RecNo> changed = {100, 7, records / 2, records};
  for (RecNo rec : changed) {
    const std::string before(table.record(rec));
    std::string after = before;
    in_group[rec] = !in_group[rec];
    after.replace(1, 3, in_group[rec] ? "EMS" : "CTY");
    table.write_record(rec, after);
    filter.observer().replaced(rec, before, after);
  }
  std::string added = table.blank_record();
  added.replace(1, 3, "EMS");
  const RecNo last = table.append(added);
  in_group.push_back(true);
  filter.observer().appended(last, added);

  // While the pass runs, a record it judged before the change is not answered by its bit;
  // once the bitmap answers, every answer is the expression's.
  const index::PassingRecords* bits = nullptr;
  for (int wait = 0; wait < 10'000 && !(bits = filter.bitmap_for_a_run()); ++wait) {
    for (RecNo rec : changed) {
      if (const std::optional<bool> k = filter.known(rec)) {
        ASSERT_EQ(*k, bool(in_group[rec])) << rec;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(bits, nullptr);
  for (RecNo rec = 1; rec <= last; ++rec) ASSERT_EQ(bits->passes_as_computed(rec), in_group[rec]) << rec;
  EXPECT_FALSE(bits->passes_as_computed(last + 1));
}

// Variables whose accessors read the name when called, as the program's do: a name may
// be missing when the filter is set and given a value before the filter is used.
class LateVariables final : public expr::Scope {
 public:
  std::map<std::string, std::string> values;
  expr::Accessor bind(std::string_view name) override {
    return [this, key = std::string(name)] {
      const auto v = values.find(key);
      if (v == values.end())
        raise({.kind = ErrorKind::Undefined, .description = "not found", .operation = {}, .values = {key}});
      return expr::Value::of_text(v->second);
    };
  }
};

TEST(ExpressionFilter, AVariableMissingWhenTheFilterIsSetIsReadWhenItIsUsed) {
  test::TempDir dir;
  WorkArea area('A');
  test::make_named_table(area, dir.file("T.DBF"), 200);
  LateVariables vars;
  std::optional<ExpressionFilter> filter;
  ASSERT_NO_THROW(filter.emplace(area.table(), "name=wanted", &vars));
  EXPECT_THROW(filter->passes(1, area.table().record(1)), Error);
  vars.values["wanted"] = "r150";
  for (RecNo rec = 1; rec <= 200; ++rec) EXPECT_EQ(filter->passes(rec, area.table().record(rec)), rec == 150) << rec;
}

}  // namespace
}  // namespace kelv::rt
