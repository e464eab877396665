// SWPOPSLIDE: reads a slide's header, picks the mode that fits it on the card present,
// sets its colours and decodes it into video memory.

#include <array>

#include "video/display_routines.hpp"
#include "video/pcx_header.hpp"
#include "video/run_length_reader.hpp"
#include "video/slide_colours.hpp"
#include "video/slide_decoders.hpp"
#include "video/video.hpp"

namespace kelv::video {
namespace {

constexpr long kShown = 0;
constexpr long kCannotRead = -87;
constexpr long kNoMemory = -96;
constexpr long kNoModeFits = -199;
constexpr std::uint32_t kMaxReadBuffer = 10240;

enum class Requirement { None, Hercules, EgaOrBetter, Vga };

struct ModeRule {
  int mode;
  Requirement requirement;
  int new_xmax;  // -1: Xmax kept
  int new_ymax;  // -1: Ymax kept
};

// The first rule whose header condition holds; nothing for bits per pixel 0.
std::optional<ModeRule> rule_for(const pcx::Header& h, int first_rule) {
  const std::uint16_t x = h.xmax(), y = h.ymax(), bytes = h.bytes_per_line();
  const std::uint8_t planes = h.planes();
  // The order decides: a 320 by 200 picture with four planes meets both the mode 13 rule and the
  // last one, and the earlier wins. The last rule takes pictures of any size that got this far.
  const std::array<std::pair<bool, ModeRule>, 8> rules{{
      {x == 319 && bytes == 80 && planes == 1, {4, Requirement::None, -1, 199}},
      {x == 639 && bytes == 80 && planes == 1, {6, Requirement::None, -1, 199}},
      {x == 719, {200, Requirement::Hercules, -1, 347}},
      {x == 639 && y == 349 && planes == 4, {16, Requirement::EgaOrBetter, -1, -1}},
      {x == 639 && y == 199 && planes == 4, {14, Requirement::EgaOrBetter, -1, -1}},
      {x == 639 && y == 479 && planes == 4, {18, Requirement::Vga, -1, -1}},
      {x == 319 && y == 199 && planes == 4, {13, Requirement::EgaOrBetter, -1, -1}},
      {h.bits_per_pixel() != 0, {19, Requirement::Vga, 319, 199}},
  }};
  for (std::size_t i = static_cast<std::size_t>(first_rule); i < rules.size(); ++i) {
    if (rules[i].first) return rules[i].second;
  }
  return std::nullopt;
}

bool requirement_holds(pc::EmulatedPc& pc, Requirement r) {
  switch (r) {
    case Requirement::None: return true;
    case Requirement::Hercules: return hercules_detected(pc);
    case Requirement::EgaOrBetter: return ega_or_better(pc);
    case Requirement::Vga: return vga_present(pc);
  }
  return false;
}

// Applies the mode rules and sets the chosen mode unless it is in force already; the
// mode shown, or nothing when none fits.
std::optional<int> choose_mode(VideoState& v, pcx::Header& h) {
  const int current = current_mode(v);
  // Index in rule_for's table of the rule after the one for mode 200; it must follow any change in
  // that table's order.
  constexpr int kRuleAfterHercules = 3;
  std::optional<ModeRule> rule = rule_for(h, 0);
  // Without a Hercules card a 720-wide picture goes on to the later rules.
  if (rule && rule->mode == 200 && current != 200 && !hercules_detected(v.pc)) {
    // Rules 3 to 6 want an Xmax of 639 or 319, so a picture with Xmax 719 can land only on mode
    // 19, or on nothing when its bits per pixel are 0.
    rule = rule_for(h, kRuleAfterHercules);
  }
  if (!rule) return std::nullopt;
  // When the mode is in force already, the card is not asked and no mode is set, but the extents
  // below are still replaced.
  if (rule->mode != current) {
    // Mode 200 needs no test here: its rule gets this far only when that mode is current or the
    // card was just detected.
    if (rule->requirement != Requirement::Hercules && !requirement_holds(v.pc, rule->requirement))
      return std::nullopt;
    set_mode(v, rule->mode);
  }
  // The decoders take Ymax from this same header, so the change must come before show. A mode 4
  // picture with Ymax 399 is cut to rows 0 to 199.
  if (rule->new_xmax >= 0) h.set_word(pcx::kXmaxAt, static_cast<std::uint16_t>(rule->new_xmax));
  if (rule->new_ymax >= 0) h.set_word(pcx::kYmaxAt, static_cast<std::uint16_t>(rule->new_ymax));
  return rule->mode;
}

// Colours go in before the rows. The default branch serves modes 13, 14, 16 and 18.
void show(VideoState& v, pcx::Header& h, int mode, RunLengthReader& in, const std::string* palette_file) {
  switch (mode) {
    case 4:
    case 6:
      set_cga_colours(v, h, mode);
      decode_lines(v, h, in);
      break;
    case 200: decode_lines(v, h, in); break;
    case 19:
      if (palette_file) set_vga_palette_from_file(v, *palette_file);
      decode_bytes(v.pc, h, in);
      break;
    default:
      set_sixteen_colour_palette(v.pc, h);
      decode_planes(v.pc, h, in);
      break;
  }
}

}  // namespace

// Once the file is open, each return path closes it. The header buffer stays in the state for
// later calls, while the data buffer is released before the end.
Result SWPOPSLIDE(VideoState& v, const Args& args) {
  if (args.empty() || args.size() > 3) return kWrongArgumentCount;
  // With three arguments the second and third are not looked at, and no palette file is used.
  if (!is_text(args, 0) || (args.size() == 2 && !is_text(args, 1))) return kWrongArgumentType;
  const std::string* palette_file = args.size() == 2 ? &text_arg(args, 1) : nullptr;
  pc::EmulatedPc& pc = v.pc;

  std::optional<int> file = pc.dos_open(text_arg(args, 0));
  if (!file) return kCannotRead;
  // The seek to the end yields the size, with 0 standing for a failure; the second seek goes back
  // for the header read.
  const std::uint32_t size = pc.dos_seek(*file, 2, 0).value_or(0);
  pc.dos_seek(*file, 0, 0);
  const std::uint32_t data = size > pcx::kHeaderSize ? size - pcx::kHeaderSize : 0;
  // A file of 5000 bytes has 4872 after its 128-byte header and gets a buffer of that size; longer
  // data is read through 10240 bytes.
  const auto buffer_size = static_cast<std::uint16_t>(data <= kMaxReadBuffer ? data : kMaxReadBuffer);

  if (!v.slide_header) v.slide_header = pc.allocate(pcx::kHeaderSize);
  if (!v.slide_header) {
    pc.dos_close(*file);
    return kNoMemory;
  }
  pcx::Header header(pc, *v.slide_header);
  std::optional<std::uint16_t> got = pc.dos_read(*file, *v.slide_header, pcx::kHeaderSize);
  // The tests run left to right, so the manufacturer byte is looked at only after a complete
  // header has arrived.
  if (!got || *got < pcx::kHeaderSize || header.byte(pcx::kManufacturerAt) != pcx::kManufacturer) {
    pc.dos_close(*file);
    return kCannotRead;
  }
  // Taken before the mode is chosen, so a shortage of memory leaves the display mode as it was.
  std::optional<pc::FarAddress> buffer = pc.allocate(buffer_size);
  if (!buffer) {
    pc.dos_close(*file);
    return kNoMemory;
  }

  std::optional<int> mode = choose_mode(v, header);
  if (mode) {
    RunLengthReader in(pc, *file, *buffer, buffer_size);
    show(v, header, *mode, in, palette_file);
  }
  pc.dos_close(*file);
  pc.release(*buffer);
  // Data that ends early still counts as shown, since show reports nothing back.
  return mode ? kShown : kNoModeFits;
}

}  // namespace kelv::video
