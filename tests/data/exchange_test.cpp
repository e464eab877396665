// The exchange formats of other radio programs: files in the layouts those programs
// write, and round trips that keep every field both sides have.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/chirp_csv.hpp"
#include "data/frequency_layout.hpp"
#include "data/gqrx_bookmarks.hpp"
#include "data/tone_setting.hpp"
#include "runtime/error/error.hpp"
#include "support/temp_dir.hpp"

namespace kelv::data {
namespace {

// The texts go into the table exactly as given. The deletion flag comes last so that rows can
// leave it out.
struct Row {
  std::string agency, frequency, tones, position, group, callsign;
  bool deleted = false;
};

// Moves small tables and text files through the exchange functions inside a temporary folder. The
// warnings of all calls in one test gather in a single list, so their count covers the whole test.
class Exchange : public ::testing::Test {
 protected:
  rt::io::FileSystem& fs = rt::io::host_file_system();
  test::TempDir dir;
  ExchangeWarnings warnings;

  std::string file(const std::string& name) const { return dir.file(name); }
  std::string bytes(const std::string& name) const {
    // Files are read and written in binary, so line ends and bytes above 127 are compared
    // untouched.
    std::ifstream in(file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  void make_table(const std::string& name, const std::vector<Row>& rows) {
    rt::WorkArea area('A');
    area.create(fs, file(name), frequency_fields());
    // Fields are found by name, so the helper does not depend on their order in the layout.
    auto set = [&](const char* field, const std::string& value) {
      area.replace(std::size_t(area.field_index(field)), value);
    };
    for (const Row& r : rows) {
      area.append_blank();
      set("AGENCY_NAM", r.agency);
      set("FREQUENCY", r.frequency);
      set("TONES", r.tones);
      set("POSITION", r.position);
      set("GROUP", r.group);
      set("CALLSIGN", r.callsign);
      // The mark falls on the record just appended, which is still the current one.
      if (r.deleted) area.delete_record();
    }
  }
  // The records of a table, one line each: agency|frequency|tones|position|group|callsign|note.
  std::vector<std::string> records(const std::string& name) {
    rt::WorkArea area('A');
    area.open(fs, file(name), false);
    std::vector<std::string> out;
    for (area.go_top(); !area.eof(); area.skip(1)) {
      // Read through the same function for every table, so the tests compare the fields as the
      // exchange sees them, not the raw columns.
      const ExchangedRecord r = exchanged_record(area);
      out.push_back(r.agency + "|" + r.frequency + "|" + r.tones + "|" + r.position + "|" + r.group + "|" +
                    r.callsign + "|" + r.comment);
    }
    return out;
  }
  void export_chirp(const std::string& table, const std::string& csv) {
    rt::WorkArea area('A');
    area.open(fs, file(table), false);
    chirp_export(area, fs, file(csv), warnings);
  }
  void export_gqrx(const std::string& table, const std::string& out) {
    rt::WorkArea area('A');
    area.open(fs, file(table), false);
    gqrx_export(area, fs, file(out), warnings);
  }
};

// The export is compared byte for byte, so the column order and the CR LF at the end are part of
// what is expected.
const std::string kChirpHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// A PL or DCS prefix, its case and outer blanks do not matter, and a closing N is dropped from a
// DCS code. D023I is not reduced to D023, and D089 cannot be a DCS code because those are octal.
// What is not understood keeps its text.
TEST(ToneSetting, CtcssAndDcsInTheFormsListsWrite) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"127.3", "C127.3"}, {"PL 127.3", "C127.3"}, {"pl127.3", "C127.3"}, {"  88.5 ", "C88.5"},
      {"D023", "D023"},   {"DCS 023", "D023"},    {"D754N", "D754"},     {"", "-"},
      {"D023I", "?D023I"}, {"D089", "?D089"},     {"1000", "?1000"},     {"CSQ", "?CSQ"}};
  for (const auto& [text, expected] : cases) {
    const ToneSetting t = parse_tones(text);
    // One letter stands for the kind so that kind and value fit in one string; the dash stands
    // alone, without a value.
    const char kind = t.kind == ToneSetting::Kind::Ctcss ? 'C'
                      : t.kind == ToneSetting::Kind::Dcs ? 'D'
                      : t.kind == ToneSetting::Kind::None ? '-' : '?';
    EXPECT_EQ(kind + (t.kind == ToneSetting::Kind::None ? "" : t.value), expected) << text;
  }
}

// Names are cut to eight characters and frequencies filled up to six decimals. A numeric position
// becomes the location. Police has none and gets 2, and Odd, whose A1 is no number, gets 3
// although it is the fourth record. A tone that is not understood moves into the comment.
TEST_F(Exchange, ChirpExportColumnsTonesLocationAndComment) {
  make_table("T.MDF", {{"Fire Department", "154.43", "PL 127.3", "12", "FIRE", "KA1ABC"},
                       {"Police", " 155.010", "D023", "", "", ""},
                       {"Gone", "155.5", "", "", "", "", true},
                       {"Odd", "460.0125", "CSQ", "A1", "", ""},
                       {"No Frequency", "", "", "", "", ""}});
  export_chirp("T.MDF", "OUT.CSV");
  EXPECT_EQ(bytes("OUT.CSV"),
            kChirpHeader +
                "12,Fire Dep,154.430000,,0.000000,TSQL,127.3,127.3,023,NN,023,Tone->Tone,FM,5.00,,,"
                "Callsign KA1ABC; Group FIRE,,,,\r\n"
                "2,Police,155.010000,,0.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n"
                "3,Odd,460.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,Tones CSQ,,,,\r\n");
  // The deleted record is left out silently, while the one without a frequency is reported. It is
  // called record 5, so deleted records are counted.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("record 5"), std::string::npos) << warnings[0];
}

// Columns are matched by header name in any order, and a byte order mark and a comment line may
// come first. Group and callsign are taken out of the comment column, the reverse of the export.
TEST_F(Exchange, ChirpImportTakesColumnsByNameAndQuotedFields) {
  write("IN.CSV",
        "\xEF\xBB\xBF# written by hand\r\n"
        "Name,Location,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,Comment\r\n"
        "Caf\xC3\xA9,7,146.520000,Tone,100.0,88.5,023,\"Group SIMPLEX; Callsign W1AW\"\r\n"
        "Zero,8,0.000000,,88.5,88.5,023,skipped\r\n"
        "Net \xF0\x9F\x93\xBB,9,147.000,DTCS,88.5,88.5,432,\"says \"\"hi\"\", twice\"\n");
  chirp_import(fs, file("IN.CSV"), file("NEW.MDF"), warnings);
  // The e with an acute accent becomes byte 82 hex of code page 437. Tone takes rToneFreq, so
  // 100.0 is kept and 88.5 ignored. Zeros after the third decimal go, and the row with frequency
  // zero is skipped without a warning.
  EXPECT_EQ(records("NEW.MDF"),
            (std::vector<std::string>{"Caf\x82|146.520|100.0|7|SIMPLEX|W1AW|",
                                      "Net ?|147.000|D432|9|||says \"hi\", twice"}));
  ASSERT_EQ(warnings.size(), 1u);
  // Lines are counted as they stand in the file: the comment line, the header and two rows come
  // before this one.
  EXPECT_EQ(warnings[0], "line 5: U+1F4FB has no code page 437 form, written as ?");
}

TEST_F(Exchange, ImportOfABadFileNamesTheLineAndWritesNothing) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Location,Name,Frequency\r\n1,A,146.52\r\n2,B\r\n", "line 3: 2 fields where the header has 3"},
      {"Location,Name\r\n1,A\r\n", "line 1: no Frequency column"},
      {"Location,Name,Frequency\r\n1,\"A,146.52\r\n", "line 2: a quoted field does not end"}};
  for (const auto& [text, message] : cases) {
    write("BAD.CSV", text);
    try {
      chirp_import(fs, file("BAD.CSV"), file("BAD.MDF"), warnings);
      ADD_FAILURE() << "no error for " << message;
    } catch (const rt::Error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs.exists(file("BAD.MDF")));
    // The temporary file has to go as well, or a failed import would leave litter in the data
    // folder.
    EXPECT_FALSE(fs.exists(file("BAD.MDF.$$$")));
  }
  make_table("MINE.MDF", {{"Mine", "155.1", "", "", "", ""}});
  write("OK.CSV", kChirpHeader);
  // The source is a sound header without rows, so no row can be at fault; the refusal comes from
  // the existing target, whose record must remain.
  EXPECT_THROW(chirp_import(fs, file("OK.CSV"), file("MINE.MDF"), warnings), rt::Error) << "never over a table";
  EXPECT_EQ(records("MINE.MDF").size(), 1u);
}

// Frequencies are written in hertz, so 154.430 becomes 154430000. Tags are listed by name, and a
// record without a group is put under Untagged. Fire and Fire Two share a frequency and keep their
// table order.
TEST_F(Exchange, GqrxBookmarksSortedByFrequencyWithOneTagPerGroup) {
  make_table("T.MDF", {{"Police", "155.010", "", "", "POLICE", ""},
                       {"Fire", "154.430", "", "", "FIRE", ""},
                       {"Weather", "162.550", "", "", "", ""},
                       {"Fire Two", "154.430", "", "", "FIRE", ""}});
  export_gqrx("T.MDF", "B.CSV");
  EXPECT_EQ(bytes("B.CSV"),
            "# Tag name          ;  color\n"
            "FIRE                ; #c0c0c0\n"
            "POLICE              ; #ff8080\n"
            "Untagged            ; #80ff80\n"
            "\n"
            "# Frequency ;  Name                     ; Modulation          ;  Bandwidth; Tags\n"
            "   154430000; Fire                     ; Narrow FM           ;      10000; FIRE\n"
            "   154430000; Fire Two                 ; Narrow FM           ;      10000; FIRE\n"
            "   155010000; Police                   ; Narrow FM           ;      10000; POLICE\n"
            "   162550000; Weather                  ; Narrow FM           ;      10000; Untagged\n");

  // The tag list at the top must not turn into records. Of several tags the first becomes the
  // group, and Untagged becomes an empty one, so the export rule is reversed.
  write("IN.CSV",
        "# Tag name          ;  color\nMarine              ; #c0c0c0\n\n"
        "# Frequency ;  Name                     ; Modulation          ;  Bandwidth; Tags\n"
        "   156800000; CH 16                    ; Narrow FM           ;      10000; Marine,Distress\n"
        "     1234567; Short wave               ; AM                  ;       5000; Untagged\n");
  gqrx_import(fs, file("IN.CSV"), file("NEW.MDF"), warnings);
  // At least three decimals are written and more where needed: 156800000 gives 156.800, but
  // 1234567 gives 1.234567.
  EXPECT_EQ(records("NEW.MDF"),
            (std::vector<std::string>{"CH 16|156.800|||Marine||", "Short wave|1.234567|||||"}));
}

// The files are compared and not the tables, since an export may shorten a value: Fire Department
// comes back from the first file as Fire Dep. Exporting that again must change nothing more.
TEST_F(Exchange, RoundTripsGiveTheSameFileAgain) {
  // The semicolon in the third name is also the column separator of the bookmark file, so that
  // round trip has to cope with it.
  make_table("T.MDF", {{"Fire Department", "154.43", "PL 127.3", "12", "FIRE", "KA1ABC"},
                       {"Police", "155.010", "DCS 023", "", "POLICE", ""},
                       {"Odd; Name", "460.0125", "CSQ", "", "", ""}});
  export_chirp("T.MDF", "A.CSV");
  chirp_import(fs, file("A.CSV"), file("A.MDF"), warnings);
  export_chirp("A.MDF", "A2.CSV");
  EXPECT_EQ(bytes("A2.CSV"), bytes("A.CSV"));

  // This trip starts from the first table again, so the losses of the other format do not reach
  // it.
  export_gqrx("T.MDF", "B.CSV");
  gqrx_import(fs, file("B.CSV"), file("B.MDF"), warnings);
  export_gqrx("B.MDF", "B2.CSV");
  EXPECT_EQ(bytes("B2.CSV"), bytes("B.CSV"));
}

}  // namespace
}  // namespace kelv::data
