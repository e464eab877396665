// The programming CSV: files in the layout its program writes, round trips that keep
// every column, and the rows that cannot be read.
#include <gtest/gtest.h>

#include "tables/chirp_csv.hpp"
#include "tables/tone_setting.hpp"
#include "exchange_fixture.hpp"

namespace kelv::data {
namespace {

// Used both as import input and as the exact first line of an export, so column order and the
// closing CRLF count. It must stay defined before kChirpChannels, which is built from it when the
// program's globals are initialised in order.
const std::string kChirpHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// Rows as the program writes them, one of each kind of channel a listener keeps.
const std::string kChirpChannels =
    kChirpHeader +
    "0,W1AW Repeater Output,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,"
    "Club repeater,,,,\r\n"
    "1,UHF RPT,442.100000,+,5.000000,TSQL,88.5,127.3,023,NN,023,Tone->Tone,NFM,12.50,S,5.0W,,,,,\r\n"
    "2,DCS Split,445.500000,split,440.500000,DTCS-R,88.5,88.5,432,RN,432,Tone->Tone,FM,5.00,,50W,,,,,\r\n"
    "3,Cross,147.000000,off,0.600000,Cross,100.0,88.5,023,NN,754,Tone->DTCS,DV,5.00,P,1500W,,,,,\r\n"
    "4,Tower,118.300000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,25.00,,50W,"
    "\"Approach, a comment far longer than the fifty characters DOORCOMM holds\",,,,\r\n"
    "5,HF Net,14.230000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,1.00,,100W,Note to self,,,,\r\n"
    "6,Weather,162.550000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,[AM] reads like settings,,,,\r\n"
    "7,Railroad,160.215000,,0.000000,TSQL-R,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,0.1W,State Control,,,,\r\n"
    "999,Air Guard,121.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,"
    "\"Callsign KA1ABC; City Bath; Note a \"\"quoted\"\" note\",,,,\r\n";

// Each result is written as a kind letter and the value. D754N loses its N, but D023I is not taken
// as a DCS code, and D089 fails because DCS codes are octal. A text that fits neither kind keeps
// its wording as the value, so CSQ gives ?CSQ and nothing typed by the user is lost.
TEST(ToneSetting, CtcssAndDcsInTheFormsListsWrite) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"127.3", "C127.3"}, {"PL 127.3", "C127.3"}, {"pl127.3", "C127.3"}, {"  88.5 ", "C88.5"},
      {"D023", "D023"},   {"DCS 023", "D023"},    {"D754N", "D754"},     {"", "-"},
      {"D023I", "?D023I"}, {"D089", "?D089"},     {"1000", "?1000"},     {"CSQ", "?CSQ"}};
  for (const auto& [text, expected] : cases) {
    const ToneSetting t = parse_tones(text);
    const char kind = t.kind == ToneSetting::Kind::Ctcss ? 'C'
                      : t.kind == ToneSetting::Kind::Dcs ? 'D'
                      : t.kind == ToneSetting::Kind::None ? '-' : '?';
    EXPECT_EQ(kind + (t.kind == ToneSetting::Kind::None ? "" : t.value), expected) << text;
  }
}

// Brackets at the start count as settings only when their words can be read as such: an unknown
// word or a repeated one turns the whole bracket into plain text. Empty brackets are a guard. They
// mark the text after them as free text, so "[] [AM] kept apart" yields no settings and the text
// "[AM] kept apart". Spaces inside a value are kept as %20, because a space separates words.
TEST(ChannelSettings, NotesKeepSettingsApartFromTheirText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // kept text -> settings words | free text
      {"[+ o0.6 Tone c88.5] Club", "[+ o0.6 Tone c88.5]|Club"},
      {"[q=WFM%20(mono) bw=12500 tag=Far%20Away]", "[q=WFM%20(mono) bw=12500 tag=Far%20Away]|"},
      {"[draft] not settings", "|[draft] not settings"},
      {"[AM AM] a word twice", "|[AM AM] a word twice"},
      {"[] [AM] kept apart", "|[AM] kept apart"},
      {"plain text", "|plain text"}};
  for (const auto& [kept, expected] : cases) {
    const Note note = split_note(kept);
    EXPECT_EQ(settings_text(note.settings) + "|" + note.text, expected) << kept;
    EXPECT_EQ(note_text(note), kept) << "written back as it was";
  }
}

// Locations are settled over the whole table before rows are numbered. Fire keeps 12 and Tower's
// 045 becomes 45; Beside Tower also asks for 45 but comes second. Records without a usable number
// take the lowest free one: 1 is claimed by a later record, so Police gets 2, Beside Tower 3 and
// CB 19, whose A1 is no number, 4. The mode follows the band, as in AM for 118.3 and WFM for
// 100.1.
TEST_F(ExchangeTest, ARecordWithoutSettingsGoesOutFromItsTonesAndBand) {
  make_table("T.MDF", {{"Fire Department Dispatch", "154.43", "PL 127.3", "12", "FIRE", "KA1ABC"},
                       {"Police", " 155.010", "D023", "", "", ""},
                       {"Gone", "155.5", "", "", "", "", true},
                       {"Tower", "118.300", "", "045", "", ""},
                       {"Beside Tower", "100.1", "CSQ", "45", "", ""},
                       {"CB 19", "27.185", "", "A1", "", ""},
                       {"First Claims One", "462.5625", "", "1", "", "", false, "simplex"},
                       {"No Frequency", "", "", "", "", ""}});
  export_with(chirp_export, "T.MDF", "OUT.CSV");
  EXPECT_EQ(bytes("OUT.CSV"),
            kChirpHeader +
                "12,Fire Department Dispatch,154.430000,,0.000000,TSQL,127.3,127.3,023,NN,023,Tone->Tone,FM,5.00,,"
                "50W,Callsign KA1ABC; Group FIRE,,,,\r\n"
                "2,Police,155.010000,,0.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n"
                "45,Tower,118.300000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,50W,,,,,\r\n"
                "3,Beside Tower,100.100000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,WFM,5.00,,50W,Tones CSQ,,,,\r\n"
                "4,CB 19,27.185000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,50W,,,,,\r\n"
                "1,First Claims One,462.562500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,simplex,,,,\r\n");
  // The deleted record is left out silently but still counts in the numbering, so the one without
  // a frequency is record 8.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("record 8"), std::string::npos) << warnings[0];
}

TEST_F(ExchangeTest, ChirpChannelsComeBackWhole) {
  write("IN.CSV", kChirpChannels);
  chirp_import(fs, file("IN.CSV"), file("NEW.MDF"), false, warnings);
  EXPECT_EQ(warnings.size(), 0u);
  const std::vector<std::string> kept = records("NEW.MDF");
  ASSERT_EQ(kept.size(), 9u);
  // What our screens show stays ours; the rest is kept beside it.
  EXPECT_EQ(kept[0], "W1AW Repeater Output|146.940|100.0|0|||[- o0.6 Tone c88.5] Club repeater");
  // TONES holds the code and the bracket holds what the fields cannot: the split, its transmit
  // frequency, the tone mode and the polarity. The receive code equals 432 and needs no word.
  EXPECT_EQ(kept[2], "DCS Split|445.500|D432|2|||[split o440.5 DTCS-R RN]");
  // AM is what export would choose for 118.3 anyway, so only the 25.00 step is noted. The comment
  // is too long for DOORCOMM and goes to a comment file, closed with the DOS end-of-file character
  // 1A.
  EXPECT_EQ(kept[4], "Tower|118.300||4|||[s25.00]|file:Approach, a comment far longer than the fifty "
                     "characters DOORCOMM holds\x1A");
  // Labelled parts of the comment move to their own fields, and the Note label marks the rest as
  // free text. FM is noted here because it differs from the band's usual AM.
  EXPECT_EQ(kept[8], "Air Guard|121.500||999||KA1ABC|[FM] a \"quoted\" note");
  export_with(chirp_export, "NEW.MDF", "OUT.CSV");
  // Compared byte for byte, so a setting dropped on import shows up here even if no line above
  // looks at it. Channel 6 matters too: its comment starts like a settings bracket and must return
  // as a comment.
  EXPECT_EQ(bytes("OUT.CSV"), kChirpChannels);
}

TEST_F(ExchangeTest, ACommentFileGoesOutAsTheCommentAndNoOtherFileDoes) {
  std::filesystem::create_directory(file("SUB"));
  make_table("SUB/T.MDF", {{"Typed", "154.43", "", "", "", "", false, "door"}, {"Elsewhere", "155.01", "", "", "", ""}});
  // The comment file lies beside the table, not in the folder the export is written to. On export
  // its text follows DOORCOMM, the line break becomes a space and the closing 1A is dropped.
  write("SUB/KE103045.CMT", "first line\r\nsecond line\x1A");
  write("SECRET", "not a comment");
  change("SUB/T.MDF", 1, "COMMENTS", "KE103045.CMT");
  // This name leads out of the table's folder. The file exists, so an empty Comment in the second
  // row shows that its text was not used.
  change("SUB/T.MDF", 2, "COMMENTS", "../SECRET");
  export_with(chirp_export, "SUB/T.MDF", "OUT.CSV");
  EXPECT_EQ(bytes("OUT.CSV"),
            kChirpHeader +
                "1,Typed,154.430000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,"
                "door first line second line,,,,\r\n"
                "2,Elsewhere,155.010000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n");
}

TEST_F(ExchangeTest, ChangedTonesOutweighTheSettingsMadeForTheOldOnes) {
  write("IN.CSV", kChirpHeader +
                      "0,Repeater,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,,50W,,,,,\r\n");
  chirp_import(fs, file("IN.CSV"), file("NEW.MDF"), false, warnings);
  // The import kept the tone mode and the second tone as settings made for 100.0. Once TONES says
  // something else, those give way and the row goes out as DTCS 155, while duplex, offset and NFM,
  // which do not depend on the tones, stay.
  change("NEW.MDF", 1, "TONES", "DCS 155");
  export_with(chirp_export, "NEW.MDF", "OUT.CSV");
  EXPECT_EQ(bytes("OUT.CSV"),
            kChirpHeader +
                "0,Repeater,146.940000,-,0.600000,DTCS,88.5,88.5,155,NN,155,Tone->Tone,NFM,5.00,,50W,,,,,\r\n");
}

TEST_F(ExchangeTest, ChirpImportTakesColumnsByNameAndQuotedFields) {
  write("IN.CSV",
        "\xEF\xBB\xBF# written by hand\r\n"
        "Name,Location,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,Comment\r\n"
        "Caf\xC3\xA9,007,146.520000,Tone,100.0,88.5,023,\"Group SIMPLEX; Callsign W1AW\"\r\n"
        "Zero,8,0.000000,,88.5,88.5,023,skipped\r\n"
        "Empty,8,,,88.5,88.5,023,skipped too\r\n"
        "Net \xF0\x9F\x93\xBB,9,147.000,DTCS,88.5,88.5,432,\"says \"\"hi\"\",\ntwice\"\n");
  chirp_import(fs, file("IN.CSV"), file("NEW.MDF"), false, warnings);
  EXPECT_EQ(records("NEW.MDF"),
            (std::vector<std::string>{"Caf\x82|146.520|100.0|7|SIMPLEX|W1AW|[Tone c88.5]",
                                      "Net ?|147.000|D432|9|||[rd023] says \"hi\", twice"}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "line 6: U+1F4FB (\xF0\x9F\x93\xBB) has no code page 437 form, written as ?");
}

TEST_F(ExchangeTest, ARowThatCannotBeReadNamesItsLineAndWritesNothing) {
  const std::string row = "Tower,118.300000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,50W,";
  // A readable row whose comment needs a comment file of its own. Placed before a bad row, it lets
  // expect_refused check that an import failing later leaves neither a .CMT file nor a temporary
  // behind.
  const std::string good = "1," + row +
                           "\"a comment far longer than the fifty characters that DOORCOMM holds\",,,,\r\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Location,Name,Frequency\r\n1,A,146.52\r\n2,B\r\n", "line 3: 2 fields where the header has 3"},
      {"Location,Name\r\n1,A\r\n", "line 1: no Frequency column"},
      {"Location,Name,Offset\r\n", "line 1: no Frequency column"},
      {"Location,Name,Frequency\r\n1,\"A,146.52\r\n", "line 2: a quoted field does not end"},
      {kChirpHeader + good + "1,X,abc,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n",
       "line 3: Frequency is no number of MHz: abc"},
      {kChirpHeader + good + "2," + row + ",,,,\r\n3," + row + ",,,,,x\r\n", "line 4: 22 fields"},
      {"Location,Frequency,Duplex\r\n1,146.52,++\r\n", "line 2: Duplex \"++\""},
      {"Location,Frequency,Mode\r\n1,146.52,FMX\r\n", "line 2: Mode \"FMX\""},
      {"Location,Frequency,Power\r\n1,146.52,high\r\n", "line 2: Power \"high\""},
      {"Location,Frequency,Tone,rToneFreq\r\n1,146.52,Tone,12\r\n", "line 2: rToneFreq \"12\""},
      {"Location,Frequency,DtcsCode\r\n1,146.52,089\r\n", "line 2: DtcsCode \"089\""},
      {"Location,Frequency,CrossMode\r\n1,146.52,Tone->Tone->\r\n", "line 2: CrossMode"},
      {"Location,Frequency,Skip\r\n1,146.52,X\r\n", "line 2: Skip \"X\""},
      {"", "no header line"}};
  for (const auto& [text, message] : cases) expect_refused(chirp_import, text, message);

  make_table("MINE.MDF", {{"Mine", "155.1", "", "", "", ""}});
  write("OK.CSV", kChirpHeader);
  // The false argument forbids replacing an existing table. The refusal must come before MINE.MDF
  // is touched, which the record count after it confirms.
  EXPECT_THROW(chirp_import(fs, file("OK.CSV"), file("MINE.MDF"), false, warnings), rt::Error) << "never unasked";
  EXPECT_EQ(records("MINE.MDF").size(), 1u);
  chirp_import(fs, file("OK.CSV"), file("MINE.MDF"), true, warnings);
  EXPECT_EQ(records("MINE.MDF"), (std::vector<std::string>{"||||||"})) << "replaced: the empty table's placeholder";
}

// The two CSV files are compared rather than the tables, because import normalises spelling: PL
// 127.3 comes back as 127.3 and 154.43 as 154.430. Police has no POSITION and goes out as Location
// 1; import stores that number, so the second export repeats it.
TEST_F(ExchangeTest, OurRecordsComeBackFromTheCsvAsTheyWent) {
  make_table("T.MDF", {{"Fire Department", "154.43", "PL 127.3", "12", "FIRE", "KA1ABC"},
                       {"Police", "155.010", "DCS 023", "", "POLICE", ""},
                       {"Odd; Name", "460.0125", "CSQ", "", "", ""},
                       {"Noted", "460.5", "", "", "", "", false, "City Boston looks like a label"}});
  export_with(chirp_export, "T.MDF", "A.CSV");
  chirp_import(fs, file("A.CSV"), file("A.MDF"), false, warnings);
  export_with(chirp_export, "A.MDF", "A2.CSV");
  EXPECT_EQ(bytes("A2.CSV"), bytes("A.CSV"));
  // No settings bracket at the end: the exported values were the ones export derives from tones
  // and band, so import had nothing extra to keep.
  EXPECT_EQ(records("A.MDF")[0], "Fire Department|154.430|127.3|12|FIRE|KA1ABC|");
}

}  // namespace
}  // namespace kelv::data
