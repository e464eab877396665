/*
 * Exercises file work under DOS names on a host whose names respect case. The fixture lays out a
 * small tree in a temporary folder, maps two drive letters onto it and creates a DosFiles from the
 * map, a host working directory and a file system. The tests then call it with DOS names and look
 * at the result through the standard library, so that a wrong mapping cannot hide behind itself.
 * The tests on the current directory work from drive maps and path texts without that tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/error/error.hpp"
#include "runtime/fs/dos_files.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/io/fault_injection.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt {
namespace {

namespace stdfs = std::filesystem;

// Creates missing parent folders first, since an ofstream would not, and replaces the content of
// an existing file.
void write_file(const stdfs::path& path, const std::string& data = "x") {
  stdfs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

// Reads in binary mode so that line ends and zero bytes arrive unchanged. A missing file also
// gives an empty string.
std::string slurp(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drive C is tmp/c, drive D is tmp/d; the program runs in C:\RADIO.
class DosFilesTest : public ::testing::Test {
 protected:
  // The spellings are mixed on purpose, so that a lookup has to find the host's own form. MIXED
  // and Mixed are two folders, which needs a host file system that tells case apart.
  DosFilesTest() {
    write_file(root("c/RADIO/KELV35.CFG"));
    write_file(root("c/RADIO/Data/kelv.mdf"));
    write_file(root("c/RADIO/NOEXT"));
    stdfs::create_directories(root("c/MIXED"));
    stdfs::create_directories(root("c/Mixed"));
    write_file(root("d/x.txt"));
  }

  stdfs::path root(const std::string& rel = "") const { return tmp_.path() / rel; }
  DriveMap drives() const {
    DriveMap map;
    map.set('C', root("c").string());
    // The lower-case letter checks that set accepts a drive in either case.
    map.set('d', root("d").string());
    return map;
  }
  // The working directory is given as a host path below the temporary folder, and DosFiles derives
  // the current drive and directory from it. The file system can be exchanged to inject failures.
  DosFiles files(const std::string& cwd_rel = "c/RADIO", io::FileSystem& fs = io::host_file_system()) {
    return DosFiles(drives(), root(cwd_rel).string(), fs);
  }

  test::TempDir tmp_;
};

TEST_F(DosFilesTest, ResolvesNamesAgainstTheHostWithoutRegardToCase) {
  using Kind = ResolvedName::Kind;
  struct Case {
    const char* name;
    Kind kind;
    const char* host;  // relative to the temporary folder
    bool exists;
  };
  // An exact spelling wins over one that differs in case. ".." stops at the root of the drive and
  // cancels the part before it even when that part does not exist, as in NOPE\..\KELV35.CFG. For a
  // missing file, folders that exist take the host's spelling and the rest keeps the spelling
  // given: data\New.Txt becomes Data/New.Txt. The NUL device is recognised in any folder and with
  // an extension; its path is the folder, and exists tells whether that folder is there.
  const Case cases[] = {
      {"KELV35.CFG", Kind::Path, "c/RADIO/KELV35.CFG", true},
      {"kelv35.cfg", Kind::Path, "c/RADIO/KELV35.CFG", true},
      {"  KELV35.CFG  ", Kind::Path, "c/RADIO/KELV35.CFG", true},
      {"DATA\\KELV.MDF", Kind::Path, "c/RADIO/Data/kelv.mdf", true},
      {"C:\\RADIO\\DATA\\KELV.MDF", Kind::Path, "c/RADIO/Data/kelv.mdf", true},
      {"c:/radio/data/kelv.mdf", Kind::Path, "c/RADIO/Data/kelv.mdf", true},
      {"\\radio\\\\data\\kelv.mdf", Kind::Path, "c/RADIO/Data/kelv.mdf", true},
      {"C:DATA\\KELV.MDF", Kind::Path, "c/RADIO/Data/kelv.mdf", true},
      {"..\\RADIO\\KELV35.CFG", Kind::Path, "c/RADIO/KELV35.CFG", true},
      {".\\DATA\\..\\KELV35.CFG", Kind::Path, "c/RADIO/KELV35.CFG", true},
      {"\\..\\..\\RADIO\\KELV35.CFG", Kind::Path, "c/RADIO/KELV35.CFG", true},
      {"NOPE\\..\\KELV35.CFG", Kind::Path, "c/RADIO/KELV35.CFG", true},
      {"noext.", Kind::Path, "c/RADIO/NOEXT", true},
      {"C:\\", Kind::Path, "c", true},
      {"\\Mixed", Kind::Path, "c/Mixed", true},
      {"\\MIXED", Kind::Path, "c/MIXED", true},
      {"\\mixed", Kind::Path, "c/MIXED", true},
      {"New.Txt", Kind::Path, "c/RADIO/New.Txt", false},
      {"data\\New.Txt", Kind::Path, "c/RADIO/Data/New.Txt", false},
      {"Nope\\Sub\\X.TXT", Kind::Path, "c/RADIO/Nope/Sub/X.TXT", false},
      {"D:X.TXT", Kind::Path, "d/x.txt", true},
      {"d:\\X.TXT", Kind::Path, "d/x.txt", true},
      {"D:..\\..\\X.TXT", Kind::Path, "d/x.txt", true},
      {"NUL", Kind::NulDevice, "c/RADIO", true},
      {"D:\\nul.txt", Kind::NulDevice, "d", true},
      {"\\NOPE\\NUL", Kind::NulDevice, "c/NOPE", false},
      {"Q:\\X.TXT", Kind::NoDrive, "", false},
  };
  DosFiles dos = files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResolvedName r = dos.resolve(c.name);
    EXPECT_EQ(r.kind, c.kind);
    // root("") would give the temporary folder itself, so an empty host has to be compared as an
    // empty string.
    EXPECT_EQ(r.host_path, *c.host ? root(c.host).string() : "");
    EXPECT_EQ(r.exists, c.exists);
  }
}

TEST(DosFilesCurrent, DriveAndDirectoryComeFromTheLongestDriveFolder) {
  struct Case {
    const char* drives;
    const char* cwd;
    const char* drive;
    const char* directory;
  };
  // The longest mapped folder that holds the directory wins, judged by whole path parts:
  // /srv/radiox does not lie in /srv/radio and falls to C. When two drives share a folder, C comes
  // before E although E is listed first. Dots are worked out before the match, so /home/u/./x/../y
  // is read as /home/u/y.
  const Case cases[] = {
      {"C=/", "/", "C:", "\\"},
      {"C=/", "/radio", "C:", "\\RADIO"},
      {"C=/", "/radio/Data/", "C:", "\\RADIO\\DATA"},
      {"C=/;D=/srv/radio", "/srv/radio", "D:", "\\"},
      {"C=/;D=/srv/radio", "/srv/radio/data", "D:", "\\DATA"},
      {"C=/;D=/srv/radio", "/srv/radiox", "C:", "\\SRV\\RADIOX"},
      {"E=/srv;C=/srv", "/srv/a", "C:", "\\A"},
      {"C=/home/u/", "/home/u/./x/../y", "C:", "\\Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.drives) + " " + c.cwd);
    DosFiles dos(DriveMap::parse(c.drives), c.cwd, io::host_file_system());
    EXPECT_EQ(dos.current_drive(), c.drive);
    EXPECT_EQ(dos.current_directory(), c.directory);
  }
}

TEST(DosFilesCurrent, TheProcessStartsOnDriveCAtItsWorkingDirectory) {
  // The empty environment sets no drives, so the default applies and the host root is drive C.
  DosFiles dos = DosFiles::for_process(Environment());
  std::string expected;
  for (const auto& part : stdfs::current_path()) {
    // Iterating an absolute path yields the root as its first part, which has no place among the
    // DOS components.
    if (part == "/") continue;
    expected += "\\" + dos_upper(part.string());
  }
  EXPECT_EQ(dos.current_drive(), "C:");
  // Started in the host root, the loop adds nothing, and the directory is then a single backslash.
  EXPECT_EQ(dos.current_directory(), expected.empty() ? "\\" : expected);
  EXPECT_TRUE(dos.file_exists("NUL"));
}

TEST(DosFilesCurrent, WorkingDirectoryOnNoDriveIsAnError) {
  EXPECT_THROW(DosFiles(DriveMap::parse("D=/srv/radio"), "/home", io::host_file_system()), Error);
  // A relative working directory is refused even though drive C covers the whole host.
  EXPECT_THROW(DosFiles(DriveMap::parse("C=/"), "relative", io::host_file_system()), Error);
}

TEST_F(DosFilesTest, NulTestsWhetherADirectoryExists) {
  DosFiles dos = files();
  // A folder is tested by asking for NUL inside it, because file_exists answers false for the
  // folder itself.
  EXPECT_TRUE(dos.file_exists("C:\\RADIO\\NUL"));
  EXPECT_TRUE(dos.file_exists("c:\\radio\\data\\nul"));
  EXPECT_TRUE(dos.file_exists(dos.current_drive() + "\\" + "NUL"));
  EXPECT_TRUE(dos.file_exists("D:\\NUL"));
  EXPECT_TRUE(dos.file_exists("NUL"));
  EXPECT_FALSE(dos.file_exists("C:\\NOPE\\NUL"));
  // KELV35.CFG is a file, so there is no NUL inside it.
  EXPECT_FALSE(dos.file_exists("C:\\RADIO\\KELV35.CFG\\NUL"));
  EXPECT_FALSE(dos.file_exists("Q:\\NUL"));

  // Opening the device must reach the host's null device; a plain translation of the name would
  // create a file called NUL, which the last check of this test rules out.
  EXPECT_EQ(dos.host_path("\\RADIO\\NUL"), "/dev/null");
  EXPECT_TRUE(dos.memowrit("NUL", "discarded"));
  EXPECT_EQ(dos.memoread("NUL"), "");
  EXPECT_FALSE(stdfs::exists(root("c/RADIO/NUL")));
}

TEST_F(DosFilesTest, FileIsTrueForFilesOnly) {
  DosFiles dos = files();
  EXPECT_TRUE(dos.file_exists("kelv35.cfg"));
  EXPECT_FALSE(dos.file_exists("C:\\RADIO"));
  EXPECT_FALSE(dos.file_exists("C:\\RADIO\\DATA\\"));
  EXPECT_FALSE(dos.file_exists("MISSING.CFG"));
  EXPECT_FALSE(dos.file_exists(""));
  EXPECT_FALSE(dos.file_exists("Q:\\KELV35.CFG"));
  // A name with wildcards is true when at least one file matches it.
  EXPECT_TRUE(dos.file_exists("DATA\\*.MDF"));
  EXPECT_FALSE(dos.file_exists("DATA\\*.IDX"));
}

TEST_F(DosFilesTest, HostPathOfAnUnmappedDriveIsAnOpenError) {
  DosFiles dos = files();
  try {
    // The second argument names the command that the error reports as its operation.
    dos.host_path("Q:\\KELV.MDF", "USE");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Open);
    EXPECT_EQ(e.info().dos_error, kDosInvalidDrive);
    EXPECT_EQ(e.info().operation, "USE");
  }
  // A file that does not exist yet still gets a path, so that it can be created there.
  EXPECT_EQ(dos.host_path("NEWFILE.IDX"), root("c/RADIO/NEWFILE.IDX").string());
}

// Only names DOS can hold (eight characters, a point, three) are offered.
TEST_F(DosFilesTest, AdirListsMatchingFilesSortedAndUpperCased) {
  // Besides ordinary names there are some that must be left out: a leading or trailing point, two
  // points, blanks, a plus sign, nine characters, a four-letter extension. dup.txt and DUP.TXT
  // become the same name and are listed once.
  for (const char* name : {"kelv.mdf", "RADIO.MDF", "Other.Mdf", "notes.txt", ".hidden.mdf", "KELV.MDFX", "noext",
                           "dup.txt", "DUP.TXT", "AN EXTREMELY LONG RADIO FREQUENCY TABLE NAME.MDF",
                           "NINECHARS.MDF", "TWO.DOTS.MDF", "MY TABLE.MDF", "TRAIL.", "A+B.MDF"})
    write_file(root(std::string("d/list/") + name));
  // A folder whose name fits the pattern must not be listed.
  stdfs::create_directories(root("d/list/SUB.MDF"));

  using Names = std::vector<std::string>;
  struct Case {
    const char* pattern;
    Names names;
  };
  const Names all = {"DUP.TXT", "KELV.MDF", "NOEXT", "NOTES.TXT", "OTHER.MDF", "RADIO.MDF"};
  const Case cases[] = {
      {"D:\\LIST\\*.MDF", {"KELV.MDF", "OTHER.MDF", "RADIO.MDF"}},
      {"d:\\list\\*.mdf", {"KELV.MDF", "OTHER.MDF", "RADIO.MDF"}},
      {"D:\\LIST\\?????.MDF", {"KELV.MDF", "OTHER.MDF", "RADIO.MDF"}},
      {"D:\\LIST\\R?DIO.*", {"RADIO.MDF"}},
      {"D:\\LIST\\K*.*", {"KELV.MDF"}},
      {"D:\\LIST\\K*Z.MDF", {"KELV.MDF"}},
      {"D:\\LIST\\*.MD?", {"KELV.MDF", "OTHER.MDF", "RADIO.MDF"}},
      {"D:\\LIST\\*", {"NOEXT"}},
      {"D:\\LIST\\*.*", all},
      {"D:\\LIST\\kelv.mdf", {"KELV.MDF"}},
      {"D:\\LIST\\*.IDX", {}},
      {"D:\\NOPE\\*.MDF", {}},
      {"Q:\\*.MDF", {}},
      {"D:\\LIST\\", {}},
  };
  DosFiles dos = files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(dos.list(c.pattern), c.names);
  }
  // Relative to the current directory, as DRIVE + PATH + "*.MDF" is when PATH is current.
  EXPECT_EQ(files("d/list").list("*.MDF"), (Names{"KELV.MDF", "OTHER.MDF", "RADIO.MDF"}));
}

TEST_F(DosFilesTest, DiskSpaceOfMappedAndUnmappedDrives) {
  DriveMap map = drives();
  // Drive E is mapped, but its folder is not created, so it must report as not ready.
  map.set('E', root("gone").string());
  DosFiles dos(map, root("c/RADIO").string(), io::host_file_system());
  const std::uint64_t free = io::host_file_system().free_space(root().string());
  EXPECT_GT(dos.disk_space(0), 0u);
  // Other tests write to the same disk between the readings.
  constexpr double kSlack = 64.0 * 1024 * 1024;
  // Drive 0 means the current one, here C, which is also number 3 when A counts as 1.
  EXPECT_NEAR(static_cast<double>(dos.disk_space(0)), static_cast<double>(free), kSlack);
  EXPECT_NEAR(static_cast<double>(dos.disk_space(0)), static_cast<double>(dos.disk_space(3)), kSlack);
  EXPECT_TRUE(dos.drive_ready(0));
  EXPECT_TRUE(dos.drive_ready(4));
  // Drives 1 and 26 are unmapped, 5 has no folder behind it, and 27 and -1 are no letters at all.
  // None of them raises an error; the space is simply 0.
  for (int drive : {1, 5, 26, 27, -1}) {
    SCOPED_TRACE(drive);
    EXPECT_EQ(dos.disk_space(drive), 0u);
    EXPECT_FALSE(dos.drive_ready(drive));
  }
}

TEST_F(DosFilesTest, EraseRemovesFilesOnly) {
  DosFiles dos = files();
  EXPECT_TRUE(dos.erase("kelv35.cfg"));
  EXPECT_FALSE(stdfs::exists(root("c/RADIO/KELV35.CFG")));
  EXPECT_FALSE(dos.erase("KELV35.CFG"));
  // Refusals come back as false and not as errors, and a folder stays where it is.
  EXPECT_FALSE(dos.erase("DATA"));
  EXPECT_TRUE(stdfs::is_directory(root("c/RADIO/Data")));
  EXPECT_FALSE(dos.erase("Q:\\X"));
  EXPECT_FALSE(dos.erase("NUL"));
}

TEST_F(DosFilesTest, RenameKeepsTheNewNameAsGivenAndRefusesWhatDosRefuses) {
  DosFiles dos = files();
  // The source is found in any case, while the new file name is written exactly as given.
  dos.rename("data\\KELV.MDF", "Data\\Radio.Mdf");
  EXPECT_TRUE(stdfs::exists(root("c/RADIO/Data/Radio.Mdf")));
  EXPECT_FALSE(stdfs::exists(root("c/RADIO/Data/kelv.mdf")));

  struct Case {
    const char* from;
    const char* to;
    int dos_error;
  };
  // A folder as the source counts as a file not found. An existing target is refused and not
  // replaced. A move between drives is refused even though both lie in the same temporary folder
  // on the host.
  const Case refused[] = {
      {"MISSING.MDF", "X.MDF", 2},
      {"DATA", "X.MDF", 2},
      {"KELV35.CFG", "NOEXT", kDosAccessDenied},
      {"KELV35.CFG", "D:\\KELV35.CFG", kDosNotSameDevice},
      {"Q:\\A", "Q:\\B", kDosInvalidDrive},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.from);
    try {
      dos.rename(c.from, c.to);
      FAIL();
    } catch (const Error& e) {
      EXPECT_EQ(e.info().dos_error, c.dos_error);
      EXPECT_EQ(e.info().operation, "RENAME");
    }
  }
  EXPECT_EQ(slurp(root("c/RADIO/NOEXT")), "x");
}

TEST_F(DosFilesTest, MemoReadAndWriteKeepEveryByte) {
  DosFiles dos = files();
  const std::string text("line\r\n\0\x1A\x80\xB0\xDB end", 16);
  // The length has to be given, because the text would otherwise end at its embedded zero byte.
  // The written bytes come to 15, so 16 also takes in the literal's closing zero.
  ASSERT_TRUE(dos.memowrit("Data\\Note.Txt", text));
  EXPECT_EQ(slurp(root("c/RADIO/Data/Note.Txt")), text);
  EXPECT_EQ(dos.memoread("DATA\\NOTE.TXT"), text);

  // An existing file keeps its host name when written under another case.
  ASSERT_TRUE(dos.memowrit("kelv35.cfg", "new"));
  EXPECT_EQ(slurp(root("c/RADIO/KELV35.CFG")), "new");
  EXPECT_FALSE(stdfs::exists(root("c/RADIO/kelv35.cfg")));

  // An unreadable name gives an empty text and no error, so a caller cannot tell it from an empty
  // file.
  EXPECT_EQ(dos.memoread("MISSING.TXT"), "");
  EXPECT_EQ(dos.memoread("DATA"), "");
  EXPECT_EQ(dos.memoread("Q:\\X.TXT"), "");
  // Writing does not create missing folders.
  EXPECT_FALSE(dos.memowrit("NOPE\\X.TXT", "x"));
  EXPECT_FALSE(dos.memowrit("Q:\\X.TXT", "x"));
  EXPECT_FALSE(dos.memowrit("DATA", "x"));
}

TEST_F(DosFilesTest, MemoWriteOnAFullDiskLeavesTheOldFile) {
  io::FaultInjectingFileSystem faulty(io::host_file_system());
  DosFiles dos = files("c/RADIO", faulty);
  // Armed just before the write, so that the failure falls into memowrit.
  faulty.fail_write(1, 2);
  EXPECT_FALSE(dos.memowrit("KELV35.CFG", "replacement"));
  EXPECT_EQ(slurp(root("c/RADIO/KELV35.CFG")), "x");
  // Nothing new may appear beside the old file either, such as a half-written replacement under a
  // DOS name.
  EXPECT_EQ(dos.list("*.*"), (std::vector<std::string>{"KELV35.CFG", "NOEXT"}));
}

}  // namespace
}  // namespace kelv::rt
