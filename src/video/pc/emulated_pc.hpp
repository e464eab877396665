#pragma once
// A small model of a PC with one display card: conventional memory with the BIOS data
// area, video memory (A000h as four planes on EGA and VGA, B000h, B800h), the card's I/O
// ports, the BIOS video services (interrupt 10h) and the DOS calls the display library
// makes (interrupt 21h). Each card answers only what such a card answers: a port or a
// memory range it lacks reads FFh and drops writes, a BIOS service it lacks returns the
// registers unchanged. Every port access and interrupt flag change is recorded.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/io/file_system.hpp"
#include "video/pc/adapter_kind.hpp"
#include "video/pc/adapter_registers.hpp"
#include "video/pc/dos_services.hpp"
#include "video/pc/registers.hpp"

namespace kelv::video::pc {

// Offsets in the BIOS data area (segment 0040h).
namespace bda {
constexpr std::uint16_t kEquipment = 0x10;      // word; bits 4-5 initial video mode
constexpr std::uint16_t kVideoMode = 0x49;
constexpr std::uint16_t kColumns = 0x4A;        // word
constexpr std::uint16_t kPageSize = 0x4C;       // word
constexpr std::uint16_t kCursorPositions = 0x50;  // 8 words: column low, row high
constexpr std::uint16_t kCursorEnd = 0x60;
constexpr std::uint16_t kCursorStart = 0x61;
constexpr std::uint16_t kActivePage = 0x62;
constexpr std::uint16_t kCrtcPort = 0x63;       // word: 3B4h or 3D4h
constexpr std::uint16_t kModeControl = 0x65;
constexpr std::uint16_t kColourSelect = 0x66;
constexpr std::uint16_t kEgaSavePointer = 0xA8;  // far pointer: offset, then segment
}  // namespace bda

constexpr std::uint16_t kBdaSegment = 0x0040;

// One recorded event on the bus.
struct BusEvent {
  enum class Kind { In, Out, DisableInterrupts, EnableInterrupts };
  Kind kind;
  std::uint16_t port = 0;
  std::uint8_t value = 0;
  bool operator==(const BusEvent&) const = default;
};

class EmulatedPc {
 public:
  // A PC with the given card, powered on in its text mode (7 on MDA and Hercules, 3 on
  // the others); DOS answers from dos.
  EmulatedPc(AdapterKind kind, std::unique_ptr<DosServices> dos);
  EmulatedPc(const EmulatedPc&) = delete;
  EmulatedPc& operator=(const EmulatedPc&) = delete;

  AdapterKind adapter() const { return kind_; }

  // Memory, as the CPU sees it through the card's decoding (A000h writes go to the planes
  // that the map mask enables; reads come from the plane the read map selects).
  std::uint8_t read_byte(FarAddress at) const;
  void write_byte(FarAddress at, std::uint8_t value);
  std::uint16_t read_word(FarAddress at) const;
  void write_word(FarAddress at, std::uint16_t value);
  // The BIOS data area byte or word at 0040:offset.
  std::uint8_t bda_byte(std::uint16_t offset) const { return read_byte({kBdaSegment, offset}); }
  std::uint16_t bda_word(std::uint16_t offset) const { return read_word({kBdaSegment, offset}); }
  // One byte of an EGA/VGA plane (0-3) at offset, bypassing the CPU's view.
  std::uint8_t plane_byte(int plane, std::uint16_t offset) const;

  // I/O ports. Each access is recorded in events().
  std::uint8_t in(std::uint16_t port);
  void out(std::uint16_t port, std::uint8_t value);
  void disable_interrupts();
  void enable_interrupts();
  bool interrupts_enabled() const { return interrupts_enabled_; }
  const std::vector<BusEvent>& events() const { return events_; }
  void clear_events() { events_.clear(); }
  // Turns the record of events on (the default, for tests) or off (for a long run).
  void record_events(bool on) { recording_ = on; }
  // The ports written, in order, with the values written.
  std::vector<BusEvent> writes() const;
  const AdapterRegisters& registers() const { return regs_; }

  // BIOS video services (interrupt 10h): 00h set mode, 01h cursor shape, 02h cursor
  // position, 03h read cursor, 0Bh CGA colours, 0Fh current mode, 10h palette (EGA, VGA;
  // colour registers VGA only), 12h BL=10h configuration (EGA, VGA), 1A00h display
  // combination (VGA).
  void int10(Registers& r);
  // DOS: 19h current drive, 47h current directory into DS:SI (64 bytes). Other functions
  // are not modelled; they leave the registers as they were.
  void int21(Registers& r);

  // DOS file handles (int 21h 3Dh, 3Eh, 3Fh, 42h). Open gives a handle or nothing.
  std::optional<int> dos_open(const std::string& name);
  void dos_close(int handle);
  // Reads up to n bytes into memory at `to`; the count read, or nothing on a DOS error.
  std::optional<std::uint16_t> dos_read(int handle, FarAddress to, std::uint16_t n);
  // Moves the file pointer (origin 0 start, 1 current, 2 end); the new position, or
  // nothing when it would lie before the start or the handle is not open.
  std::optional<std::uint32_t> dos_seek(int handle, int origin, std::int32_t offset);
  int open_handles() const { return static_cast<int>(files_.size()); }

  // Conventional memory for programs (the run time's memory service): a block of n bytes
  // or nothing when that much is not free.
  std::optional<FarAddress> allocate(std::uint32_t n);
  void release(FarAddress block);
  // Caps the free memory so tests can make allocations fail.
  void set_free_memory(std::uint32_t bytes) { free_limit_ = bytes; }
  std::uint32_t allocated_bytes() const;

  // How many input status reads the Hercules vertical retrace bit holds each level.
  static constexpr std::uint32_t kRetraceReadsPerLevel = 64;

 private:
  bool is_ega_class() const { return kind_ == AdapterKind::Ega || kind_ == AdapterKind::Vga; }
  bool is_mono_card() const { return kind_ == AdapterKind::Mda || kind_ == AdapterKind::Hercules; }
  bool answers_memory(std::uint32_t linear) const;
  std::uint8_t input_status();
  void record(BusEvent::Kind kind, std::uint16_t port, std::uint8_t value);
  void set_bda_byte(std::uint16_t offset, std::uint8_t v) { write_byte({kBdaSegment, offset}, v); }
  void set_bda_word(std::uint16_t offset, std::uint16_t v) { write_word({kBdaSegment, offset}, v); }

  // BIOS internals.
  void power_on();
  bool bios_supports_mode(std::uint8_t mode) const;
  void bios_set_mode(std::uint8_t mode);
  void bios_load_palette(std::uint8_t mode);
  void bios_cga_colours(std::uint8_t selector, std::uint8_t value);
  void bios_palette_service(Registers& r);

  AdapterKind kind_;
  std::unique_ptr<DosServices> dos_;
  std::vector<std::uint8_t> memory_;  // the first megabyte
  std::array<std::vector<std::uint8_t>, 4> planes_;
  AdapterRegisters regs_;
  bool interrupts_enabled_ = true;
  bool recording_ = true;
  std::vector<BusEvent> events_;
  std::map<int, std::unique_ptr<rt::io::File>> files_;
  std::map<int, std::uint64_t> file_positions_;
  int next_handle_ = 5;
  std::map<std::uint32_t, std::uint32_t> blocks_;  // linear start -> size
  std::uint32_t free_limit_ = 0x80000;
};

}  // namespace kelv::video::pc
