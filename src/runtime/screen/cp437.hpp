#pragma once
// Code page 437, the PC's character set: every byte the screen holds is shown as its
// Unicode equivalent (box drawing, shades and the graphic control characters included).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelv::rt::cp437 {

// The Unicode code point byte b stands for on a PC screen (0 is shown as a blank).
char32_t to_unicode(std::uint8_t b);

// The code page 437 byte for code point cp, when the code page has it.
std::optional<std::uint8_t> from_unicode(char32_t cp);

// Appends cp to out as UTF-8.
void append_utf8(std::string& out, char32_t cp);

// text (code page 437 bytes) as UTF-8.
std::string to_utf8(std::string_view text);

// UTF-8 text as code page 437 bytes; characters the code page lacks become '?'.
std::string from_utf8(std::string_view utf8);

}  // namespace kelv::rt::cp437
