// The comment editor on the match display's Comment: files in the data directory.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "records_fixture.hpp"
#include "runtime/io/fault_injection.hpp"

namespace kelv::test {
namespace {

using rt::key::kEsc;
constexpr int kF10 = rt::key::function_key(10);

// Made before the program context that files go through it.
struct FaultyFiles {
  rt::io::FaultInjectingFileSystem faults{rt::io::host_file_system()};
};

// FaultyFiles stands first in the base list because bases are built in that order: RecordsTest
// takes a reference to faults, which must exist by then and outlive it.
class CommentTest : protected FaultyFiles, public RecordsTest {
 protected:
  CommentTest() : RecordsTest(faults) {}
  void SetUp() override { open_table({{{"agency_nam", "A1"}, {"frequency", "154.190"}}}); }

  // Comment on A1's match display with these keys in the editor, then Quit.
  void comment(const std::vector<int>& keys, std::int64_t quit_after_ms = 0) {
    // The whole dialogue is queued first, since SEARCH reads its keys from the terminal and
    // returns only after the Q. quit_after_ms holds the Q back until a timed notice is over.
    answer("A1");
    t.terminal.type({'C'});
    t.terminal.type(keys);
    t.terminal.type({'Q'}, quit_after_ms);
    records::SEARCH(app, "agency_nam");
  }
  static std::vector<int> typed(const std::string& text, int end = kF10) {
    std::vector<int> keys(text.begin(), text.end());
    keys.push_back(end);
    return keys;
  }
  void write_file(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the bytes are written out
    // before SEARCH runs. It bypasses faults and adds nothing to its count of writes.
    std::ofstream(t.file(name), std::ios::binary) << bytes;
  }
  std::string read_file(const std::string& name) {
    std::ifstream in(t.file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Tells a file left alone from one replaced by a new file of the same name, even when the bytes
  // are equal. A missing file gives 0.
  ino_t inode(const std::string& name) {
    struct stat st {};
    stat(t.file(name).c_str(), &st);
    return st.st_ino;
  }
  // A1 with a comment file of these bytes.
  void with_comment(const std::string& bytes) {
    write_file("OLD.CMT", bytes);
    area().go_to(1);
    area().replace(std::size_t(area().field_index("comments")), "OLD.CMT");
  }
};

TEST_F(CommentTest, ANewCommentGoesToAFreshFileInTheDataDirectory) {
  // The title is both stored and drawn, so that row 1 has something to be put back after the
  // editor's own heading.
  app.g.title = "S E A R C H   M E N U";
  app.ui.CENTER(1, app.g.title);
  app.g.help_found = true;
  bool helped = false;
  app.keyboard.bind(rt::key::kF1, [&](const rt::HotKeyCall&) { helped = true; });
  std::vector<int> keys = {rt::key::kF1};
  for (int k : typed("  FIRST LINE  ")) keys.push_back(k);
  comment(keys);
  EXPECT_FALSE(helped) << "no help inside the editor";
  EXPECT_TRUE(app.keyboard.is_bound(rt::key::kF1)) << "and help again after it";
  const std::string name = field("comments");
  EXPECT_TRUE(std::regex_match(name, std::regex("KE[0-9]{6}\\.CMT"))) << name;
  EXPECT_EQ(read_file(name), "FIRST LINE\x1A") << "without its blanks, ended by byte 26";
  EXPECT_TRUE(was_shown(4, "COMMENT"));
  EXPECT_TRUE(was_shown(1, "Comments on A1"));
  EXPECT_TRUE(row_shows(1, "S E A R C H   M E N U")) << "the title row as it was";
  EXPECT_FALSE(app.modes.insert) << "the editor starts in overwrite mode";
  EXPECT_FALSE(app.keyboard.is_bound(kF10));
}

TEST_F(CommentTest, LeavingANewCommentEmptyLeavesNoNameAndNoFile) {
  // Esc, F10 with nothing typed, and F10 after three blanks, which are trimmed and so count as
  // empty too.
  for (const std::vector<int>& keys : {std::vector<int>{kEsc}, std::vector<int>{kF10}, typed("   ")}) {
    comment(keys);
    EXPECT_EQ(field("comments"), "");
    EXPECT_TRUE(app.files.list("C:\\RADIO\\*.CMT").empty());
  }
}

TEST_F(CommentTest, ACommentWrittenElsewhereIsReadBack) {
  with_comment("LINE ONE\r\nLINE TWO\r\n\x1A");
  comment({kEsc});
  EXPECT_TRUE(was_shown(5, "    LINE ONE"));
  EXPECT_TRUE(was_shown(6, "    LINE TWO"));
  EXPECT_EQ(read_file("OLD.CMT"), "LINE ONE\r\nLINE TWO\r\n\x1A") << "Esc leaves file and field";
  EXPECT_EQ(field("comments"), "OLD.CMT");
}

TEST_F(CommentTest, AnUnchangedCommentIsNotRewrittenAndAChangedOneReplacesIt) {
  with_comment("SAME\x1A");
  const ino_t before = inode("OLD.CMT");
  comment({kF10});
  EXPECT_EQ(inode("OLD.CMT"), before);

  // In insert mode the same keys would give NEW SAME. The blank typed over the E is trimmed on
  // saving, which leaves three letters and byte 26.
  comment(typed("NEW "));
  EXPECT_EQ(read_file("OLD.CMT"), "NEW\x1A") << "overwrite mode: SAME became NEW ";
  EXPECT_EQ(field("comments"), "OLD.CMT");
}

// The last 4500 of the 70000 letters are dropped. Soft breaks come on top of the limit, so only
// letters are counted; the first 72 bytes are 70 letters and the two bytes of one break.
TEST_F(CommentTest, AtMost65500BytesAreRead) {
  with_comment(std::string(70000, 'a'));
  comment({kF10});  // wrapped at the window's width, so written again
  const std::string written = read_file("OLD.CMT");
  EXPECT_EQ(std::count(written.begin(), written.end(), 'a'), 65500);
  EXPECT_EQ(written.substr(0, 72), std::string(70, 'a') + "\x8D\n") << "the editor's soft break";
  EXPECT_EQ(written.back(), '\x1A');
}

TEST_F(CommentTest, EmptyingACommentRemovesItsFile) {
  with_comment("GOING\r\n\x1A");
  // One Ctrl-Y for GOING and one for the empty line after its CR LF.
  comment({rt::key::kCtrlY, rt::key::kCtrlY, kF10});
  EXPECT_FALSE(exists("OLD.CMT"));
  EXPECT_EQ(field("comments"), "");
  EXPECT_FALSE(row_shows(4, "COMMENT"));
}

TEST_F(CommentTest, AMissingFileGivesTheRecordANewName) {
  with_comment("");
  std::filesystem::remove(t.file("OLD.CMT"));
  comment(typed("X"));
  EXPECT_NE(field("comments"), "OLD.CMT");
  EXPECT_EQ(read_file(field("comments")), "X\x1A");
}

TEST_F(CommentTest, AWriteThatFailsKeepsTheOldCommentWhole) {
  with_comment("KEEP ME\x1A");
  // Write numbers run on from earlier writes, hence the sum: the next write through faults fails.
  // It is armed after with_comment, so that setting up the record is not what fails.
  faults.fail_write(faults.writes() + 1, 2);
  comment(typed("LOST"), 4000);  // after the notice has gone
  EXPECT_TRUE(ever_shown("Disk Full"));
  EXPECT_EQ(read_file("OLD.CMT"), "KEEP ME\x1A");
  EXPECT_EQ(field("comments"), "OLD.CMT");
  EXPECT_EQ(app.files.list("C:\\RADIO\\*.$$$").size(), 0u) << "no half-written file left";
}

}  // namespace
}  // namespace kelv::test
