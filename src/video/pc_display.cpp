#include "video/pc_display.hpp"

#include "video/display_frame.hpp"
#include "video/pc/mode_geometry.hpp"

namespace kelv::video {
namespace {

constexpr std::uint16_t kShapeHidden = 0x2020;
constexpr std::uint16_t kShapeMono = 0x0B0C;
constexpr std::uint16_t kShapeColour = 0x0607;

std::uint8_t bios_mode(const pc::EmulatedPc& pc) { return pc.bda_byte(pc::bda::kVideoMode); }

// The text layout of the mode the card is in, when it is an 80-column text mode. In
// Hercules graphics the BIOS still says mode 7, so the card's own register decides.
std::optional<pc::ModeGeometry> text_layout(const pc::EmulatedPc& pc) {
  const pc::AdapterRegisters& r = pc.registers();
  if (pc.adapter() == pc::AdapterKind::Hercules && (r.mono_mode_control & 0x02) && (r.hercules_config & 0x01))
    return std::nullopt;
  const pc::ModeGeometry g = pc::mode_geometry(bios_mode(pc));
  if (!g.text || g.columns != rt::kScreenCols) return std::nullopt;
  return g;
}

}  // namespace

PcDisplay::PcDisplay(pc::EmulatedPc& pc, rt::FrameSink& terminal) : pc_(pc), terminal_(terminal) {}

void PcDisplay::present(const rt::Frame& frame) {
  if (const auto* text = std::get_if<rt::TextFrame>(&frame)) {
    if (auto g = text_layout(pc_)) {
      for (int i = 0; i < rt::kScreenRows * rt::kScreenCols; ++i) {
        const pc::FarAddress at{g->segment, static_cast<std::uint16_t>(2 * i)};
        pc_.write_byte(at, text->cells[static_cast<std::size_t>(i)].ch);
        pc_.write_byte(at.plus(1), text->cells[static_cast<std::size_t>(i)].attr);
      }
      write_cursor(*text);
    }
  }
  show();
}

// Compared with what the BIOS holds, not with what was last written: a mode switch or the
// blanking resets the BIOS cursor behind the screen's back.
void PcDisplay::write_cursor(const rt::TextFrame& frame) {
  const std::uint8_t page = pc_.bda_byte(pc::bda::kActivePage);
  const auto position = static_cast<std::uint16_t>((frame.cursor_row << 8) | frame.cursor_col);
  if (pc_.bda_word(static_cast<std::uint16_t>(pc::bda::kCursorPositions + 2 * (page & 7))) != position) {
    pc::Registers r;
    r.set_ah(0x02);
    r.set_bh(page);
    r.dx = position;
    pc_.int10(r);
  }
  const bool shown = (pc_.bda_byte(pc::bda::kCursorStart) & 0x20) == 0;
  if (shown != frame.cursor_visible) {
    pc::Registers r;
    r.set_ah(0x01);
    r.cx = !frame.cursor_visible ? kShapeHidden : bios_mode(pc_) == 7 ? kShapeMono : kShapeColour;
    pc_.int10(r);
  }
}

void PcDisplay::show() { terminal_.present(to_terminal_frame(capture_frame(pc_))); }

std::optional<std::string> PcDisplay::card_text() const {
  auto g = text_layout(pc_);
  if (!g) return std::nullopt;
  std::string image(2 * rt::kScreenRows * rt::kScreenCols, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<char>(pc_.read_byte({g->segment, static_cast<std::uint16_t>(i)}));
  }
  return image;
}

rt::Frame to_terminal_frame(const DisplayFrame& frame) {
  switch (frame.kind) {
    case DisplayFrame::Kind::Blank: return rt::BlankFrame{};
    case DisplayFrame::Kind::Pixels: return rt::PixelFrame{frame.width, frame.height, frame.pixels};
    case DisplayFrame::Kind::Text: break;
  }
  rt::TextFrame text;
  text.monochrome = frame.monochrome;
  text.cursor_row = frame.cursor_row;
  text.cursor_col = frame.cursor_column;
  text.cursor_visible = frame.cursor_visible;
  // A 40-column mode fills the left half; the program uses none.
  for (int row = 0; row < rt::kScreenRows && row < frame.rows; ++row) {
    for (int col = 0; col < rt::kScreenCols && col < frame.columns; ++col) {
      const TextCell& c = frame.cell(row, col);
      text.at(row, col) = {c.character, c.attribute};
    }
  }
  return text;
}

}  // namespace kelv::video
