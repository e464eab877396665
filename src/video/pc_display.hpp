#pragma once
// Between the run time's screen and the terminal stands the emulated card, as on a PC:
// the screen's cells go into the card's text memory and its cursor into the BIOS, the
// way a DOS run time writes them, and the terminal is shown what the card shows. So a
// blanked display, a graphics mode or a picture reach the terminal without the screen
// knowing of them.

#include <optional>
#include <string>

#include "runtime/screen/frame.hpp"
#include "video/pc/emulated_pc.hpp"

namespace kelv::video {

class PcDisplay final : public rt::FrameSink {
 public:
  // Both must outlive the display.
  PcDisplay(pc::EmulatedPc& pc, rt::FrameSink& terminal);
  PcDisplay(const PcDisplay&) = delete;
  PcDisplay& operator=(const PcDisplay&) = delete;

  // From the screen: text frames are written to the card when it is in a text mode
  // (ignored in graphics modes, where the program draws no text), then shown. The BIOS
  // cursor is moved to the frame's and hidden or shown as the frame says; a shape the
  // display library set stays while the two agree on showing the cursor.
  void present(const rt::Frame& frame) override;
  // Shows the terminal what the card shows now; call it after the display library
  // switched a mode, blanked or unblanked, or drew a picture.
  void show();
  // The card's 80x25 text memory as a screen image (rt::Screen::save form), for the
  // screen to take over after a mode switch cleared it; nothing in graphics modes.
  std::optional<std::string> card_text() const;

 private:
  void write_cursor(const rt::TextFrame& frame);

  pc::EmulatedPc& pc_;
  rt::FrameSink& terminal_;
};

// The card's frame in the terminal's terms.
rt::Frame to_terminal_frame(const struct DisplayFrame& frame);

}  // namespace kelv::video
