#pragma once
// A small table of NAME, FREQ and GRP with three indexes, and variables for filters.

#include <cctype>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "runtime/expr/scope.hpp"
#include "support/files_seen_later.hpp"
#include "runtime/table/work_area.hpp"
#include "support/temp_dir.hpp"

namespace kelv::test {

// Text variables by lower-case name, read anew at every evaluation.
class TextVariables final : public rt::expr::Scope {
 public:
  std::map<std::string, std::string> values;
  rt::expr::Accessor bind(std::string_view name) override {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!values.count(lower)) return {};
    const std::string* v = &values[lower];
    return [v] { return rt::expr::Value::of_text(*v); };
  }
};

struct Row {
  std::string name, freq, grp;
};

class AreaIndexTest : public ::testing::Test {
 protected:
  rt::io::FileSystem& fs() { return files; }
  // Lets the table's last change lie far enough back for its state to vouch for it.
  void let_the_table_settle() { files.pass(std::chrono::nanoseconds(rt::io::kSettledAfterNs) + std::chrono::milliseconds(100)); }
  std::vector<rt::IndexSpec> specs() const {
    return {{dir.file("TA.IDX"), "name+freq"}, {dir.file("TB.IDX"), "freq"}, {dir.file("TC.IDX"), "grp+name"}};
  }
  std::string table_path() const { return dir.file("T.DBF"); }
  // Creates the table with these rows (and no index).
  void make(const std::vector<Row>& rows) {
    area.create(fs(), table_path(), {{"NAME", rt::FieldType::Character, 6, 0},
                                     {"FREQ", rt::FieldType::Character, 6, 0},
                                     {"GRP", rt::FieldType::Character, 6, 0}});
    for (const Row& r : rows) add(r);
  }
  void add(const Row& r) {
    area.append_blank();
    area.replace(0, r.name);
    area.replace(1, r.freq);
    area.replace(2, r.grp);
  }
  // Opens the indexes; true when every one fitted.
  bool open_indexes() {
    bool all = true;
    for (const rt::IndexState& s : area.set_indexes(fs(), specs())) all = all && s.fits();
    return all;
  }
  // Record numbers from go top to EOF in the controlling order, filter applied.
  std::vector<rt::RecNo> walk() {
    std::vector<rt::RecNo> out;
    for (area.go_top(); !area.eof(); area.skip(1)) out.push_back(area.recno());
    return out;
  }
  std::vector<rt::RecNo> walk_back() {
    std::vector<rt::RecNo> out;
    for (area.go_bottom(); !area.bof() && !area.eof(); area.skip(-1)) out.push_back(area.recno());
    return out;
  }

  FilesSeenLater files;
  TempDir dir;
  rt::WorkArea area{'A'};
};

}  // namespace kelv::test
