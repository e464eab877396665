// Merge Another File: sources of every format written by another DBF program, the
// refusals, the clean-up of the adding menu and the merge that adds all or nothing.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/io/fault_injection.hpp"
#include "runtime/table/area_indexes.hpp"
#include "records_fixture.hpp"
#include "support/files_seen_later.hpp"
#include "support/python_peer.hpp"

namespace kelv::test {
namespace {

using rt::key::kDown;
using rt::key::kEnter;
using rt::key::kEsc;

// The sources, in the start folder C:\RADIO, by python3-dbf.
constexpr const char* kSources = R"(
import os, sys, dbf
d = sys.argv[1]
def make(name, spec, rows):
    base = name.lower().rsplit('.', 1)[0]
    t = dbf.Table(os.path.join(d, base + '.dbf'), spec, dbf_type='db3')
    t.open(dbf.READ_WRITE)
    for r in rows: t.append(r)
    t.close()
    if not name.lower().endswith('.dbf'): os.rename(os.path.join(d, base + '.dbf'), os.path.join(d, name))
common = 'AGENCY_NAM C(25); FREQUENCY C(10); CALLSIGN C(8); CITY C(20); COUNTY C(20); STATE C(2); POSITION C(3); FREQ_NUM C(3)'
make('OLD20.MDF', common + '; VERSION C(4)',
     [dict(agency_nam='TWO ZERO', frequency='  151.25', city='SPRINGFIELD', position='12', freq_num='7', version='2.0')])
make('OLD300.DBF', common + '; GROUP C(20); COMMENTS C(60); VERSION C(4)',
     [dict(agency_nam='THREE %d' % i, frequency=('  15%d.5 ' % i) if i else '', group='FIRE',
           comments=('  note %d  ' % i) if i in (2, 5, 9) else '', version='3.00') for i in range(10)])
make('OLD330.DBF', common + '; GROUP C(20); COMMENTS M; VERSION C(4)',
     [dict(agency_nam='MEMO ONE', frequency='160.1', comments='a long memo\r\nof two lines', version='3.30'),
      dict(agency_nam='MEMO TWO', frequency='160.2', version='3.30')])
current = common + '; GROUP C(20); PRINT L; VERSION C(4); TONES C(13); COMMENTS C(12); DOORCOMM C(50)'
make('RADIO.MDF', current,
     [dict(agency_nam='NEW ONE', frequency='155.1', group='POLICE', print=True, tones='CTCSS 100.0',
           comments='AB101010.CMT', doorcomm='door one', version='3.50'),
      dict(agency_nam='NEW TWO', frequency='155.2', version='3.60')])
make('NOVER.DBF', 'NAME C(10)', [dict(name='x')])
make('OLD15.MDF', common + '; VERSION C(4)', [dict(agency_nam='ONE FIVE', version='1.5')])
make('OLD31.MDF', common + '; VERSION C(4)', [dict(agency_nam='THREE ONE', version='3.10')])
make('EMPTY.MDF', current, [])
)";

// Made before the program context that writes through it.
struct Faults {
  // `fs` is built on `later`, so `later` must be declared first. Writes can be made to fail
  // through `fs`, and `later` lets a test move time on.
  FilesSeenLater later;
  rt::io::FaultInjectingFileSystem fs{later};
};

// Faults comes before RecordsTest in the list of bases because the constructor passes its `fs` on,
// and bases are built in the order written.
class MergeTest : protected Faults, public RecordsTest {
 protected:
  MergeTest() : RecordsTest(fs) {}
  // Writes the whole set of sources into the start folder before each test, so a test may merge
  // several of them in a row.
  void SetUp() override { run_python(t.drive_c, kSources, t.start.string()); }
  // Merge Another File on the adding menu with this name, then back to the search menu
  // (a space first ends the notice of a refusal).
  void merge(const std::string& name, bool refused = false) {
    // The second row of the adding menu is the merge. The keys and the answer are queued in the
    // order they will be asked for, then ADDRECS runs through them and Esc leaves it.
    t.terminal.type({kDown, kEnter});
    answer(name);
    if (refused) t.terminal.type(" ");
    t.terminal.type({kEsc});
    records::ADDRECS(app);
  }
  // APPRECS alone with this name; its boxes stay on screen.
  void append_file(const std::string& name) {
    // Without the adding menu around it there is no clean-up: a placeholder or blank record stays,
    // and the boxes can still be read off the screen.
    answer(name);
    records::APPRECS(app);
  }
  std::vector<std::string> comment_files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(t.start))
      if (e.path().extension() == ".CMT") names.push_back(e.path().filename().string());
    // A directory is listed in no set order, so the names are sorted.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Read in binary, so that line ends and the closing 0x1A are compared as they are on disk.
  std::string bytes_of(const std::string& name) const {
    std::ifstream in(t.file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Agencies in order 1, the indexes read as they stand.
  std::vector<std::string> agencies() {
    // Walking through the index instead of by record number also shows that the index agrees with
    // the table. Afterwards order 1 is in force and the area stands past its last record.
    std::vector<std::string> seen;
    area().set_controlling(1);
    for (area().go_top(); !area().eof(); area().skip(1)) seen.push_back(field("agency_nam"));
    return seen;
  }
  // A .$$$ file left in the start folder means that a merge did not finish its work or did not
  // tidy up.
  bool no_debris() const {
    for (const auto& e : std::filesystem::directory_iterator(t.start))
      if (e.path().extension() == ".$$$") return false;
    return true;
  }
  bool high_tone() const {
    const auto& tones = app.sound.tones();
    return std::find(tones.begin(), tones.end(), rt::Tone{2000, 3}) != tones.end();
  }
};

// Merges the same source twice into a new table: first through APPRECS alone, to read its boxes,
// then through the adding menu, which also removes the placeholder.
TEST_F(MergeTest, ACurrentSourceReplacesThePlaceholderOfANewTable) {
  open_table({{}});
  append_file("radio.mdf");
  EXPECT_TRUE(row_shows(10, "Adding 2 Records From RADIO.MDF To KELV.MDF"));
  EXPECT_FALSE(row_shows(14, "Please Be Patient"));
  EXPECT_TRUE(was_shown(10, "Append File : "));
  // The placeholder and the two merged records.
  EXPECT_EQ(area().reccount(), 3u) << "the adding menu removes the placeholder";
  // Closed so that the second half starts from a new table.
  app.areas.area('A').close();
  open_table({{}});
  merge("radio.mdf");
  EXPECT_EQ(agencies(), (std::vector<std::string>{"NEW ONE", "NEW TWO"})) << "the placeholder is gone";
  area().go_top();
  EXPECT_EQ(field("group"), "POLICE");
  EXPECT_EQ(field("comments"), "AB101010.CMT");
  EXPECT_EQ(field("doorcomm"), "door one");
  EXPECT_EQ(field("tones"), "") << "tones are never carried over";
  EXPECT_EQ(field("print"), "F");
  EXPECT_EQ(field_of(2, "version"), "3.50") << "a 3.60 record is stamped 3.50";
  EXPECT_TRUE(data::seek(app, "NEW TWO")) << "the indexes know the new records";
  EXPECT_TRUE(no_debris());
}

// The three merges add to one table, so the record numbers run on: 1 is KEPT, 2 comes from OLD20,
// 3 to 12 from OLD300, and 13 and 14 from OLD330.
TEST_F(MergeTest, OlderFormatsAreConverted) {
  open_table({{{"agency_nam", "KEPT"}, {"frequency", "150"}}});
  // A path typed without a drive is shown with the drive in the box; a bare name, as in the next
  // merge, is shown bare.
  append_file("\\RADIO\\OLD20.MDF");
  EXPECT_TRUE(row_shows(10, "Adding 1 Records From C:\\RADIO\\OLD20.MDF To KELV.MDF"));
  EXPECT_TRUE(row_shows(14, "Please Be Patient... Prior Versions Take A While"));
  ASSERT_EQ(area().reccount(), 2u);
  EXPECT_EQ(field_of(2, "agency_nam"), "TWO ZERO");
  EXPECT_EQ(field_of(2, "city"), "SPRINGFIELD");
  EXPECT_EQ(field_of(2, "version"), "3.50");

  append_file("old300.dbf");
  EXPECT_TRUE(row_shows(10, "Adding 10 Records From OLD300.DBF To KELV.MDF"));
  ASSERT_EQ(area().reccount(), 12u);
  // Record 4 is the source's row 1, whose frequency was written as "  151.5 " with blanks on both
  // sides. Row 0, in record 3, had none and stays empty.
  EXPECT_EQ(field_of(4, "frequency"), "151.5") << "trimmed";
  EXPECT_EQ(field_of(3, "frequency"), "");
  EXPECT_EQ(field_of(3, "group"), "FIRE");
  // Rows 2, 5 and 9 have a comment, so three files are made, for records 5, 8 and 12. Records
  // without a comment get neither a file nor a name.
  const std::vector<std::string> files = comment_files();
  ASSERT_EQ(files.size(), 3u);
  int named = 0;
  for (rt::RecNo rec = 3; rec <= 12; ++rec) {
    const std::string name = field_of(rec, "comments");
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(name.substr(0, 2), "KE");
    // The source row is the record number less 3. Record 5 is row 2: "  note 2  " becomes a file
    // holding "note 2" without the blanks, closed by 0x1A.
    EXPECT_EQ(bytes_of(name), "note " + std::to_string(rec - 3) + "\x1A");
  }
  EXPECT_EQ(named, 3);

  append_file("OLD330.DBF");
  ASSERT_EQ(area().reccount(), 14u);
  EXPECT_EQ(bytes_of(field_of(13, "comments")), "a long memo\r\nof two lines\x1A") << "from the .DBT";
  EXPECT_EQ(field_of(14, "comments"), "");
}

// Each source is refused against the same table, which must still hold KEPT alone after every one.
TEST_F(MergeTest, RefusedSourcesAddNothing) {
  struct Case {
    const char* name;
    const char* message;
    bool high;  // the 2000 Hz tone of a name that is no table's
  };
  // The sources differ in what is wrong: NOVER has no version field, OLD15 and OLD31 have versions
  // that are not taken, and EMPTY has no records. OLD20.TXT is never written, so its message and
  // high tone come from the name, before any file is looked for.
  const Case cases[] = {
      {"NOVER.DBF", "Incompatible File Format", false},  {"OLD15.MDF", "Incompatible File Format", false},
      {"OLD31.MDF", "Incompatible File Format", false},  {"EMPTY.MDF", "Incompatible File Format", false},
      {"OLD20.TXT", "Incompatible File Format", true},   {"", "Incompatible File Format", true},
      {"MISSING.MDF", "File Not Found", false},
      // The open table itself, however it is named: its records again would double it.
      {"kelv.mdf", "Cannot Merge KELV.MDF Into Itself", false},
      {"\\RADIO\\KELV.MDF", "Cannot Merge KELV.MDF Into Itself", false},
  };
  open_table({{{"agency_nam", "KEPT"}, {"frequency", "150"}}});
  for (const Case& c : cases) {
    app.sound.forget();
    waited_on.clear();
    append_file(c.name);
    EXPECT_TRUE(row_shows(10, c.message)) << c.name;
    EXPECT_FALSE(ever_shown("Adding ")) << c.name;
    EXPECT_EQ(high_tone(), c.high) << c.name;
    // Three outcomes: a name that cannot be a table's gives the high tone, a missing file gives no
    // low tone, and the other refusals give one low tone.
    EXPECT_EQ(low_tones(), !c.high && std::string(c.message) != "File Not Found" ? 1 : 0) << c.name;
    EXPECT_EQ(agencies(), std::vector<std::string>{"KEPT"}) << c.name;
    // Area C is the source's; a refusal must leave it closed for the next merge.
    EXPECT_FALSE(app.areas.area('C').is_open());
  }
}

TEST_F(MergeTest, TheCleanUpPacksABlankFirstRecordAndKeepsAPlaceholder) {
  // The blank record is the third in the table but the first in agency order, since blanks sort
  // before letters. GONE is deleted below, so the pack has two records to drop.
  open_table({{{"agency_nam", "GONE"}, {"frequency", "150"}}, {{"agency_nam", "KEPT"}, {"frequency", "151"}}, {}});
  area().go_to(1);
  area().delete_record();
  merge("OLD20.MDF");
  EXPECT_EQ(agencies(), (std::vector<std::string>{"KEPT", "TWO ZERO"})) << "deleted records go with the blank one";

  open_table({{}});
  merge("", true);  // nothing added: the placeholder is packed away and comes back
  // One record again, and not a deleted one: the table never ends up empty.
  ASSERT_EQ(area().reccount(), 1u);
  area().go_to(1);
  EXPECT_FALSE(area().deleted());
  EXPECT_EQ(field("version"), "3.50");
}

// Fails one write per round, a later one each time, and compares the files byte for byte after
// every failure. The loop ends with the first round that gets through.
TEST_F(MergeTest, AFailurePartWayLeavesTheTableAsItWas) {
  open_table({{{"agency_nam", "KEPT"}, {"frequency", "150"}}});
  // Indexes that have noted a settled table already, so that no reopen during the run
  // notes it again, however long the run takes.
  later.pass(std::chrono::seconds(3));
  app.areas.area('A').close();
  app.areas.select('A').open(app.fs, t.file("KELV.MDF"));
  data::open_indexes(app);
  // Taken after the reopening, so whatever opening the indexes may write is already in them.
  const std::string before = bytes_of("KELV.MDF");
  const std::string index_before = bytes_of("KELVA.IDX");
  // A full disk at every write of the merge in turn: the new table, the comment files,
  // each index; then one that runs to its end.
  std::uint64_t nth = 1;
  for (;; ++nth) {
    // The failing write is counted from the start of the file system's life, so the writes made so
    // far are added: with 40 done and nth at 3, number 43 fails.
    fs.fail_write(fs.writes() + nth);
    try {
      append_file("OLD300.DBF");
      break;
    } catch (const rt::Error&) {
    }
    // Disarmed before the checks, so that nothing they do can meet the failure meant for the
    // merge.
    fs.fail_write(0);
    ASSERT_EQ(bytes_of("KELV.MDF"), before) << nth;
    ASSERT_EQ(bytes_of("KELVA.IDX"), index_before) << nth;
    ASSERT_TRUE(comment_files().empty()) << nth;
    ASSERT_TRUE(no_debris()) << nth;
    // A merge broken off by an exception may leave the source open in area C, and the next round
    // needs that area.
    app.areas.area('C').close();
    ASSERT_EQ(agencies(), std::vector<std::string>{"KEPT"}) << nth;
  }
  // The round that succeeded never reached its failing write, so it is still armed and has to be
  // taken off.
  fs.fail_write(0);
  // Guards the test itself: more than ten rounds means that at least ten different writes were
  // made to fail.
  EXPECT_GT(nth, 10u);
  // KEPT and the ten records of OLD300, once each: the failed rounds added nothing that shows up
  // now.
  EXPECT_EQ(area().reccount(), 11u);
  EXPECT_EQ(comment_files().size(), 3u);
}

}  // namespace
}  // namespace kelv::test
