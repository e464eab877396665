/*
 * Translates between display card kinds and their lower-case names. One table serves parsing,
 * printing and the list of accepted values, so a new name is added in one place. The environment
 * lookup passes its text to the same parser.
 */
#include "video/pc/adapter_kind.hpp"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace kelv::video::pc {
namespace {

constexpr std::array<std::pair<AdapterKind, const char*>, 5> kNames{{
    {AdapterKind::Mda, "mda"},
    {AdapterKind::Hercules, "hercules"},
    {AdapterKind::Cga, "cga"},
    {AdapterKind::Ega, "ega"},
    {AdapterKind::Vga, "vga"},
}};

}  // namespace

std::optional<AdapterKind> parse_adapter_kind(const std::string& name) {
  std::string lower;
  // tolower is undefined for negative values other than EOF, hence the cast through unsigned char.
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [kind, text] : kNames) {
    if (lower == text) return kind;
  }
  return std::nullopt;
}

std::optional<AdapterKind> adapter_kind_from_environment() {
  const char* value = std::getenv("KELV_ADAPTER");
  if (!value || !*value) return AdapterKind::Vga;
  return parse_adapter_kind(value);
}

std::string adapter_kind_names() {
  std::string names;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // The separator goes before each name but the first, and the last one gets " or ".
    if (i > 0) names += i + 1 == kNames.size() ? " or " : ", ";
    names += kNames[i].second;
  }
  return names;
}

const char* to_string(AdapterKind kind) {
  for (const auto& [k, text] : kNames) {
    if (k == kind) return text;
  }
  return "?";
}

}  // namespace kelv::video::pc
