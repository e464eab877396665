// The help table that comes with the system: a text for every topic help can choose,
// found by the begins-with search help makes, and readable by ordinary DBF readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/io/file_system.hpp"
#include "runtime/table/work_area.hpp"
#include "support/python_peer.hpp"

namespace kelv::help {
namespace {

const std::string kHelpTable = std::string(KELV_PROGRAM_DIR) + "/HELP.DAT";

// Every topic key help can choose but NO_HELP, which has no text.
const std::vector<std::string> kTopics = {
    "GEN_HELP",   "QUIT_HELP",  "SEARCH_AG",  "SEARCH_FR", "SEARCH_CAL", "SEARCH_CTY", "SEARCH_GRP",
    "SEARCH_POS", "SEARCH_VW",  "SEARCH_QUE", "ENTER_HELP", "EDIT_HELP", "KELV_HELP",  "PRINT_LIST",
    "MDFTOSEQ",   "SEQTOMDF",   "REMAKE",     "CHANGE",    "MAKE",       "DRIVE_PATH", "REINDEX",
    "OPEN_GRP",   "CLOSE_GRP",  "SAVE_SET",   "UNDO_SET",  "CONVERT",    "VIEW_CODES", "ADD_HELP",
    "MERG_HELP"};

TEST(ShippedHelp, EveryTopicIsTheFirstRecordItsKeyBeginsAndFitsTheViewer) {
  rt::WorkArea area('B');
  area.open(rt::io::host_file_system(), kHelpTable, false);
  const auto type = std::size_t(area.field_index("HELP_TYPE"));
  const auto memo = std::size_t(area.field_index("HELP_MEMO"));
  for (const std::string& topic : kTopics) {
    // Help searches "help_type=lookup": the first key that begins with the topic.
    bool found = false;
    for (area.go_top(); !area.eof() && !found; area.skip(1))
      found = area.text(type).starts_with(topic);
    ASSERT_TRUE(found) << topic;
    area.skip(-1);
    EXPECT_EQ(area.text(type).substr(0, area.text(type).find(' ')), topic) << "another topic's key begins with it";
    const std::string text = area.text(memo);
    EXPECT_FALSE(text.empty()) << topic;
    for (std::size_t at = 0, end; at < text.size(); at = end + 2) {
      end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      EXPECT_LE(end - at, 70u) << topic << ": a line wider than the viewer";
    }
  }
  bool no_help = false;
  for (area.go_top(); !area.eof(); area.skip(1)) no_help = no_help || area.text(type).starts_with("NO_HELP");
  EXPECT_FALSE(no_help);
}

TEST(ShippedHelp, OrdinaryReadersReadTheTextsFromTheMemoFile) {
  test::TempDir scratch;
  const std::string seen = test::run_python(scratch, R"(
import os, shutil, sys, tempfile, dbf, dbfread
a = {r['HELP_TYPE'].strip(): r['HELP_MEMO'] for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict')}
# This reader takes a table only by the .dbf extension.
d = tempfile.mkdtemp()
shutil.copy(sys.argv[1], d + '/HELP.dbf'); shutil.copy(sys.argv[1][:-4] + '.DBT', d + '/HELP.dbt')
t = dbf.Table(d + '/HELP.dbf'); t.open()
b = {r.help_type.strip(): r.help_memo for r in t}
print(len(a), a == b, a['GEN_HELP'].splitlines()[0])
t.close(); shutil.rmtree(d)
)", kHelpTable);
  EXPECT_EQ(seen, std::to_string(kTopics.size()) + " True THE MAIN MENU\n");
}

}  // namespace
}  // namespace kelv::help
