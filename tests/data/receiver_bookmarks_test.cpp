// The receivers' bookmark files: written as the receivers read them, read as they
// write them, and round trips that keep modulation, bandwidth and every tag.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "runtime/table/area_indexes.hpp"
#include "tables/chirp_csv.hpp"
#include "tables/gqrx_bookmarks.hpp"
#include "tables/sdrpp_bookmarks.hpp"
#include "tables/unique_names.hpp"
#include "exchange_fixture.hpp"

namespace kelv::data {
namespace {

// Two sections parted by a blank line: tags with their colours, then bookmarks by rising frequency
// in Hz. CH 16 has two tags, and the bandwidths and modulations are partly the usual ones for
// their band and partly not, so both cases go through the round trip.
const std::string kGqrxBookmarks =
    "# Tag name          ;  color\n"
    "Distress            ; #ff0000\n"
    "Marine              ; #c0c0c0\n"
    "Untagged            ; #c0c0c0\n"
    "\n"
    "# Frequency ;  Name                     ; Modulation          ;  Bandwidth; Tags\n"
    "     1234567; Short wave               ; AM                  ;       5000; Untagged\n"
    "   100100000; Broadcast                ; WFM (mono)          ;     160000; Untagged\n"
    "   121500000; Guard                    ; AM                  ;      10000; Untagged\n"
    "   156800000; CH 16                    ; Narrow FM           ;      10000; Marine,Distress\n"
    "   162550000; NOAA                     ; Narrow FM           ;      12500; Marine\n";

// A sorted set, so two listings compare equal whatever order the directory is walked in.
std::set<std::string> listing(const test::TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  return names;
}

// Gives the bookmark section without the tag colours, which an import does not keep. The text must
// contain a blank line.
std::string after_blank_line(const std::string& text) { return text.substr(text.find("\n\n") + 2); }

// The deleted record Gone is left out and its tag is not listed. Tags are sorted and coloured by
// their place in that list, while bookmarks stay in record order: 155.010 comes before 154.430. A
// record without a group is written as Untagged, and its modulation follows from the frequency,
// such as AM at 118.300.
TEST_F(ExchangeTest, GqrxBookmarksNameEveryTagAndTheBandsModulation) {
  make_table("T.MDF", {{"Police", "155.010", "", "", "POLICE", ""},
                       {"Fire", "154.430", "", "", "FIRE", ""},
                       {"Gone", "154.430", "", "", "GONE", "", true},
                       {"Tower", "118.300", "", "", "AIR,LOCAL", ""},
                       {"Broadcast; FM", "100.1", "", "", "", ""}});
  export_with(gqrx_export, "T.MDF", "B.CSV");
  EXPECT_EQ(bytes("B.CSV"),
            "# Tag name          ;  color\n"
            "AIR/LOCAL           ; #c0c0c0\n"
            "FIRE                ; #ff8080\n"
            "POLICE              ; #80ff80\n"
            "Untagged            ; #8080ff\n"
            "\n"
            "# Frequency ;  Name                     ; Modulation          ;  Bandwidth; Tags\n"
            "   155010000; Police                   ; Narrow FM           ;      10000; POLICE\n"
            "   154430000; Fire                     ; Narrow FM           ;      10000; FIRE\n"
            "   118300000; Tower                    ; AM                  ;      10000; AIR/LOCAL\n"
            "   100100000; Broadcast, FM            ; WFM (stereo)        ;     160000; Untagged\n");
  // A semicolon would split a field and a comma would split a tag, so both are replaced and
  // reported. The record numbers count the deleted record: Tower is record 4, not 3.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "record 4: \",;\" written as \"/\" in AIR,LOCAL");
  EXPECT_EQ(warnings[1], "record 5: \";\" written as \",\" in Broadcast; FM");
}

TEST_F(ExchangeTest, GqrxBookmarksComeBackWithModulationBandwidthAndTags) {
  write("IN.CSV", kGqrxBookmarks);
  gqrx_import(fs, file("IN.CSV"), file("NEW.MDF"), false, warnings);
  // What the band would give anyway leaves no note: Guard at 121.500 is AM with 10000 and stays
  // bare. A differing bandwidth becomes [bw=...], a differing modulation [q=...] with its blank as
  // %20. The first tag fills the group field and a further one goes into [tag=...], while Untagged
  // becomes an empty group.
  EXPECT_EQ(records("NEW.MDF"), (std::vector<std::string>{"Short wave|1.234567|||||[bw=5000]",
                                                          "Broadcast|100.100|||||[q=WFM%20(mono)]",
                                                          "Guard|121.500|||||",
                                                          "CH 16|156.800|||Marine||[tag=Distress]",
                                                          "NOAA|162.550|||Marine||[bw=12500]"}));
  export_with(gqrx_export, "NEW.MDF", "OUT.CSV");
  // The notes must bring back the bookmark lines byte for byte, including the tag order
  // Marine,Distress.
  EXPECT_EQ(after_blank_line(bytes("OUT.CSV")), after_blank_line(kGqrxBookmarks));
  // Colours are given out anew by position, so Distress changes from #ff0000 to the first colour,
  // #c0c0c0.
  EXPECT_EQ(bytes("OUT.CSV").substr(0, bytes("OUT.CSV").find("\n\n") + 1), "# Tag name          ;  color\n"
                                             "Distress            ; #c0c0c0\n"
                                             "Marine              ; #ff8080\n"
                                             "Untagged            ; #80ff80\n");
}

TEST_F(ExchangeTest, ABookmarkLineThatCannotBeReadNamesItsLineAndWritesNothing) {
  const std::string head = "Marine; #c0c0c0\n\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {head + "156800000; CH 16; Narrow FM; 10000\n", "line 3: 4 fields where a bookmark has 5"},
      {head + "156800000; CH 16; Narrow FM; 10000; Marine; more\n", "line 3: 6 fields"},
      {head + "\n156.8 MHz; CH 16; Narrow FM; 10000; Marine\n", "line 4: frequency is no number of Hz: 156.8 MHz"},
      {head + "156800000; CH 16; Narrow FM; wide; Marine\n", "line 3: bandwidth is no number of Hz: wide"}};
  for (const auto& [text, message] : cases) expect_refused(gqrx_import, text, message);
}

// A name seen for the first time is kept, and its repeats count from 2. A name that meets one
// already given out gets (1): after two empty names became (1) and (2), a real "(2)" becomes "(2)
// (1)". The names are fed in sorted order, as the export does in agency order.
TEST(UniqueNames, EqualNamesAreNumberedAndNoNumberMeetsAName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "(1)"},           {"", "(2)"},           {"(2)", "(2) (1)"},       {"Fire", "Fire"},
      {"Fire", "Fire (2)"},  {"Fire", "Fire (3)"},  {"Fire (2)", "Fire (2) (1)"}, {"Fire (2)", "Fire (2) (2)"},
      {"Fire (4)", "Fire (4)"}, {"Fire A", "Fire A"}, {"Police (1)", "Police (1)"}, {"Police (1)", "Police (1) (2)"}};
  UniqueNames names;
  std::set<std::string> given;
  for (const auto& [name, expected] : cases) {
    const std::string key = names.next(name);
    EXPECT_EQ(key, expected) << name;
    // insert reports false for a key already given, which would mean two records sharing one
    // bookmark name.
    EXPECT_TRUE(given.insert(key).second) << key;
  }
}

// The names are numbered in agency order, from the index's keys or, when it does not fit,
// from the table's own: the same name for the same record, and a reader writes nothing.
TEST_F(ExchangeTest, SdrppBookmarksHaveUniqueNamesInAgencyOrderWithOrWithoutItsIndex) {
  make_table("T.MDF", {{"Police", "155.010", "", "", "", ""},
                       {"Fire", "154.430", "", "", "", ""},
                       {"", "156.800", "", "", "", ""},
                       {"Fire (2)", "155.000", "", "", "", ""},
                       {"Fire", "154.100", "", "", "", ""},
                       {"Tower", "118.300", "", "", "", ""},
                       {"Gone", "154.430", "", "", "", "", true},
                       {"Pier \"B\"", "156.050", "", "", "", ""}});
  // Bookmarks are written in record order, but their names are numbered in agency order. Of the
  // two Fire records the one at 154.100 comes first there and stays "Fire", although it is the
  // later record; the one at 154.430 becomes "Fire (2)". The real "Fire (2)" then has to give way
  // and becomes "Fire (2) (1)".
  const std::string expected =
      "{\"bookmarks\":{"
      "\"Police\":{\"bandwidth\":12500,\"frequency\":155010000,\"mode\":0},"
      "\"Fire (2)\":{\"bandwidth\":12500,\"frequency\":154430000,\"mode\":0},"
      "\"(1)\":{\"bandwidth\":12500,\"frequency\":156800000,\"mode\":0},"
      "\"Fire (2) (1)\":{\"bandwidth\":12500,\"frequency\":155000000,\"mode\":0},"
      "\"Fire\":{\"bandwidth\":12500,\"frequency\":154100000,\"mode\":0},"
      "\"Tower\":{\"bandwidth\":10000,\"frequency\":118300000,\"mode\":2},"
      "\"Pier \\\"B\\\"\":{\"bandwidth\":12500,\"frequency\":156050000,\"mode\":0}}}\n";
  // Taken before the export, so that an index built on the quiet to get the agency order would
  // show up as a new file.
  const std::set<std::string> before = listing(dir);
  export_with(sdrpp_export, "T.MDF", "B.JSON");
  EXPECT_EQ(bytes("B.JSON"), expected);
  std::set<std::string> after = listing(dir);
  after.erase("B.JSON");
  EXPECT_EQ(after, before) << "nothing written beside the table";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("TA.IDX index file missing: answered from the table itself"), std::string::npos)
      << warnings[0];

  {
    rt::WorkArea area('A');
    area.open(fs, file("T.MDF"), false);
    // Builds just the first index, the one whose absence was reported. The block closes the area
    // before the table is exported again.
    rt::AreaIndexes::rebuild(fs, area.table(), {frequency_indexes(file("T.MDF"))[0]});
  }
  export_with(sdrpp_export, "T.MDF", "C.JSON");
  EXPECT_EQ(bytes("C.JSON"), expected);
  // Warnings add up over both exports, so a count still at 1 means the second one added none.
  EXPECT_EQ(warnings.size(), 1u) << "the index fits: no word of it";
}

// The names are numbered over ranges of the index's keys, on several threads: the file
// is the one a single walk of the keys gives however they are cut, wherever numbered
// names and the names they meet ("Fire (2)" after two "Fire", "(2)" after two empty
// names, "Fire \x01" that the index puts before "Fire") fall on either side of a cut.
TEST_F(ExchangeTest, SdrppNamesNumberedInRangesOfTheIndexAreThoseOfOneWalk) {
  const std::vector<std::string> forms = {"",       "(1)",       "(2)",          "(3)",       "Fire",
                                          "Fire (2)", "Fire (2) (1)", "Fire (3)", "Fire A",    "Fire A (2)",
                                          "Fire \x01", "Fire\x01",  "Fire  (2)",    "Police (1)", "Police",
                                          "Police (1) (2)", "Tower (1)"};
  std::vector<Row> rows;
  // A fixed seed gives the same table on each run, so a failure can be repeated. The unsigned
  // product wraps by definition, and the choice is taken from the higher bits, as the low bits of
  // such a generator repeat after a short period.
  std::uint32_t state = 7;
  for (int i = 0; i < 400; ++i) {
    state = state * 1103515245u + 12345u;
    rows.push_back({forms[(state >> 16) % forms.size()], std::to_string(100 + i % 37) + ".125", "", "", "", "",
                    i % 29 == 0});
  }
  // Row 5 is not among the deleted ones, so it is one more record that gives no bookmark.
  rows[5].frequency = "none";
  make_table("T.MDF", rows);
  {
    rt::WorkArea area('A');
    area.open(fs, file("T.MDF"), false);
    rt::AreaIndexes::rebuild(fs, area.table(), {frequency_indexes(file("T.MDF"))[0]});
  }
  export_with(sdrpp_export, "T.MDF", "ONE.JSON");
  const std::string one = bytes("ONE.JSON");
  // Every 29th row from 0 to 377 is deleted, which makes 14, and one has no frequency, leaving
  // 385. The parser keeps one entry per key, so a name given twice would lower this count.
  EXPECT_EQ(nlohmann::json::parse(one)["bookmarks"].size(), 400u - 14u - 1u) << "every name unique";
  // The spreads are threads and bytes per range. A range of 1 byte asks for as many cuts as
  // possible, with four threads and with one; 900 bytes gives fewer, larger ranges. The result has
  // to match ONE.JSON byte for byte each time.
  for (const rt::ReadSpread spread : {rt::ReadSpread(4, 1), rt::ReadSpread(1, 1), rt::ReadSpread(3, 900)}) {
    rt::WorkArea area('A');
    area.open(fs, file("T.MDF"), false);
    sdrpp_export_spread(area, fs, file("SPLIT.JSON"), warnings, spread);
    EXPECT_EQ(bytes("SPLIT.JSON"), one) << spread.threads << " threads, ranges of " << spread.range_bytes;
  }
}

// A table may be another program's: an export reads it and writes its file, nothing else.
TEST_F(ExchangeTest, EveryExportLeavesTheTablesFolderAsItWas) {
  // One ordinary record with a group, one without, one deleted and one whose frequency is no
  // number, so skipping a record is also shown to leave the table alone.
  make_table("T.MDF", {{"Fire", "154.430", "", "045", "FIRE", ""}, {"Tower", "118.300", "", "", "", ""},
                       {"Gone", "154.430", "", "", "", "", true}, {"No number", "abc", "", "", "", ""}});
  const std::string table = bytes("T.MDF");
  const std::set<std::string> before = listing(dir);
  using Export = void (*)(rt::WorkArea&, rt::io::FileSystem&, const std::string&, ExchangeWarnings&);
  for (const Export write_file : {Export(chirp_export), Export(gqrx_export), Export(sdrpp_export)}) {
    export_with(write_file, "T.MDF", "OUT");
    std::set<std::string> after = listing(dir);
    // Erasing exactly one name proves that the output was written; what is left must be the
    // listing from before.
    EXPECT_EQ(after.erase("OUT"), 1u);
    EXPECT_EQ(after, before);
    EXPECT_EQ(bytes("T.MDF"), table);
    // Removed so that the next export starts from the same folder and cannot pass on the file of
    // the one before.
    fs.remove(file("OUT"));
  }
}

TEST_F(ExchangeTest, SdrppBookmarksComeBackWithModeAndBandwidth) {
  const std::string written =
      "{\"bookmarks\":{\"Broadcast\":{\"bandwidth\":150000.0,\"frequency\":100100000.0,\"mode\":1},"
      "\"DSB test\":{\"bandwidth\":4600.0,\"frequency\":7100000.0,\"mode\":3},"
      "\"Tower\":{\"bandwidth\":10000.0,\"frequency\":118300000.0,\"mode\":2},"
      "\"Wide \\u00c9\":{\"bandwidth\":25000.0,\"frequency\":462562500.0,\"mode\":0}}}";
  write("IN.JSON", written);
  sdrpp_import(fs, file("IN.JSON"), file("NEW.MDF"), false, warnings);
  EXPECT_EQ(records("NEW.MDF"), (std::vector<std::string>{"Broadcast|100.100|||||", "DSB test|7.100|||||[sdr=3]",
                                                          "Tower|118.300|||||", "Wide \x90|462.5625|||||[bw=25000]"}));
  export_with(sdrpp_export, "NEW.MDF", "OUT.JSON");
  // Compared as parsed JSON, because the input writes 150000.0 where the export writes whole
  // numbers; the parser holds the two equal and ignores the order of keys.
  EXPECT_EQ(nlohmann::json::parse(bytes("OUT.JSON")), nlohmann::json::parse(written));

  // Broken text, a bookmark without a frequency and a file without the bookmarks object each have
  // a message of their own. Bookmarks are counted from 1 and also named, so the user can find the
  // entry.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"bookmarks\": {\"X\": {\"frequency\": 1", "not a JSON file"},
      {"{\"bookmarks\": {\"X\": {\"mode\": 0, \"bandwidth\": 12500}}}", "bookmark 1 (X): no frequency in Hz"},
      {"{\"lists\": {}}", "no \"bookmarks\" object"}};
  for (const auto& [text, message] : cases) expect_refused(sdrpp_import, text, message);
}

}  // namespace
}  // namespace kelv::data
