#pragma once
// Which display card the emulated PC carries.

#include <optional>
#include <string>

namespace kelv::video::pc {

enum class AdapterKind { Mda, Hercules, Cga, Ega, Vga };

// The card named by a KELV_ADAPTER value ("mda", "hercules", "cga", "ega", "vga", any
// case); nothing for another text.
std::optional<AdapterKind> parse_adapter_kind(const std::string& name);

// The card KELV_ADAPTER names; VGA when it is unset or empty, nothing when it names no
// card.
std::optional<AdapterKind> adapter_kind_from_environment();

// The values KELV_ADAPTER takes, for a message: "mda, hercules, cga, ega or vga".
std::string adapter_kind_names();

// "mda", "hercules", ... as KELV_ADAPTER spells them.
const char* to_string(AdapterKind kind);

}  // namespace kelv::video::pc
