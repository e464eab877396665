#include <gtest/gtest.h>

#include "machine.hpp"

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

TEST(DosLocation, HostDefaultIsDriveCAtTheWorkingDirectory) {
  auto dos = pc::host_dos_services(rt::io::host_file_system());
  EXPECT_EQ(dos->current_drive(), 2);
  const std::string dir = dos->current_directory().value();
  EXPECT_NE(dir.front(), '\\');
  EXPECT_EQ(dir.find('/'), std::string::npos);
  EXPECT_EQ(dos->open_for_reading("D:\\X"), nullptr);
}

}  // namespace
}  // namespace kelv::video::test
