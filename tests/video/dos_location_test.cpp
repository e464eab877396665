/*
 * Checks how the drive and directory DOS reports become the text that GETDRIVE and GETPATH return,
 * using a Machine whose DOS state is set before the calls. The last test instead asks the DOS file
 * layer directly, over a real temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "machine.hpp"
#include "runtime/fs/dos_files.hpp"
#include "support/temp_dir.hpp"

namespace kelv::video::test {
namespace {

TEST(DosLocation, RootOfDriveC) {
  Machine m(pc::AdapterKind::Vga);
  m.dos.directory = "";
  EXPECT_EQ(GETDRIVE(m.video, {}), Result{std::string("C:")});
  EXPECT_EQ(GETPATH(m.video, {num(1)}), Result{std::string("\\")});
}

TEST(DosLocation, SubdirectoryGetsABackslashInFrontOnly) {
  Machine m(pc::AdapterKind::Cga);
  // Drives count from zero, so 0 is A: here and the 2 expected further down is C:.
  m.dos.drive = 0;
  m.dos.directory = "RADIO\\DATA";
  EXPECT_EQ(GETDRIVE(m.video, {}), Result{std::string("A:")});
  EXPECT_EQ(GETPATH(m.video, {}), Result{std::string("\\RADIO\\DATA")});
  EXPECT_EQ(m.pc.allocated_bytes(), 0u);
}

TEST(DosLocation, DosErrorGivesEmptyText) {
  Machine m(pc::AdapterKind::Vga);
  m.dos.directory = std::nullopt;
  EXPECT_EQ(GETPATH(m.video, {}), Result{std::string()});
}

TEST(DosLocation, TheProgramsDosIsTheDosFileLayer) {
  kelv::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "radio" / "data");
  {
    std::ofstream(dir.path() / "radio" / "Title.uda") << "picture";
  }
  rt::DosFiles files(rt::DriveMap::parse("C=" + dir.path().string()),
                     (dir.path() / "radio" / "data").string(), rt::io::host_file_system());
  auto dos = pc::dos_files_services(files);
  EXPECT_EQ(dos->current_drive(), 2);
  EXPECT_EQ(dos->current_directory().value(), "RADIO\\DATA");
  // On disk the name is Title.uda, so the open must match without regard to case.
  EXPECT_NE(dos->open_for_reading("..\\TITLE.UDA"), nullptr);
  EXPECT_EQ(dos->open_for_reading("D:\\X"), nullptr);
  // RADIO exists but is a directory, which cannot be opened.
  EXPECT_EQ(dos->open_for_reading("\\RADIO"), nullptr);
}

}  // namespace
}  // namespace kelv::video::test
