/*
 * Checks the real title picture from the program folder, first through SWPOPSLIDE and a captured
 * frame on three colour cards, then by decoding its rows directly. The second test shows that the
 * file fits the loader's row by row reading.
 */
#include <gtest/gtest.h>

#include <set>

#include "machine.hpp"
#include "runtime/io/file_system.hpp"
#include "video/display_frame.hpp"
#include "video/pcx_header.hpp"
#include "video/run_length_reader.hpp"

namespace kelv::video::test {
namespace {

std::string title_file() {
  return rt::io::read_all(rt::io::host_file_system(), std::string(KELV_PROGRAM_DIR) + "/REVOVEZ1.UDA");
}

TEST(TitlePicture, ShowsInModeFourInFourColoursOnEveryColourCard) {
  const std::string bytes = title_file();
  for (auto kind : {pc::AdapterKind::Cga, pc::AdapterKind::Ega, pc::AdapterKind::Vga}) {
    SCOPED_TRACE(pc::to_string(kind));
    Machine m(kind);
    m.dos.files["REVOVEZ1.UDA"] = bytes;
    // As the title screen does it: mode 4 first, then the picture.
    SWSETVMODE(m.video, {num(4)});
    EXPECT_EQ(SWPOPSLIDE(m.video, {txt("REVOVEZ1.UDA")}), Result{0L});
    EXPECT_EQ(current_mode(m.video), 4);
    const DisplayFrame frame = capture_frame(m.pc);
    ASSERT_EQ(frame.kind, DisplayFrame::Kind::Pixels);
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 200);
    std::set<std::uint32_t> colours(frame.pixels.begin(), frame.pixels.end());
    // Two bits a pixel allow four colours, and the picture uses them all.
    EXPECT_EQ(colours.size(), 4u);
    EXPECT_EQ(frame.pixel(0, 0), 0x0000AAu);  // blue background
  }
}

TEST(TitlePicture, EveryRowIsEncodedOnItsOwnAndTheDataEndsWithRow199) {
  Machine m(pc::AdapterKind::Cga);
  const std::string bytes = title_file();
  m.dos.files["T"] = bytes;
  const int file = *m.pc.dos_open("T");
  // Decoding must start after the header, or its bytes would be taken for picture data.
  m.pc.dos_seek(file, 0, pcx::kHeaderSize);
  const pc::FarAddress buffer = *m.pc.allocate(10240);
  RunLengthReader in(m.pc, file, buffer, 10240);
  // The callback drops the bytes, since only whether each row completes matters.
  for (int row = 0; row < 200; ++row) {
    ASSERT_TRUE(in.decode_row(80, [](std::uint32_t, std::uint8_t) {})) << row;
  }
  // Nothing may follow row 199, not even padding.
  EXPECT_EQ(in.next(), std::nullopt);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 10);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[65]), 1);  // one plane
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[66]), 80);
}

}  // namespace
}  // namespace kelv::video::test
