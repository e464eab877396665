/*
 * Reads and writes whole text files and converts frequencies between text and MHz numbers. Reading
 * loads all bytes, then cuts them into lines without their ends. Frequency text is parsed to a
 * number and printed again, so different spellings of one value come out alike.
 */
#include "data/exchange_file.hpp"

#include <charconv>
#include <cstdio>

#include "runtime/error/error.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

std::vector<std::string> read_exchange_lines(rt::io::FileSystem& fs, const std::string& path) {
  if (!fs.exists(path) || fs.is_directory(path))
    rt::raise({.kind = rt::ErrorKind::Open, .description = "file not found", .operation = "OPEN",
               .values = {path}, .dos_error = 2});
  auto file = fs.open(path, rt::io::OpenMode::Read);
  // The size is put to the file system before the buffer of that size is allocated.
  fs.admit_allocation(file->size());
  std::string bytes(file->size(), '\0');
  // Cuts the buffer to the bytes really read, so a short read leaves no trailing zeros.
  bytes.resize(file->read_at(0, bytes.data(), bytes.size()));
  std::string_view text = bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    // A last line without a newline is kept, while a final newline adds no empty line: "a\r\nb"
    // and "a\r\nb\r\n" both give "a" and "b".
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void write_exchange_file(rt::io::FileSystem& fs, const std::string& path, std::string_view text) {
  rt::io::write_replacing(fs, path, [&](rt::io::File& file) { file.write_at(0, text.data(), text.size()); });
}

std::optional<double> mhz_of_frequency(std::string_view frequency) {
  const std::string_view text = rt::trim_view(frequency);
  double mhz = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mhz);
  // The whole text must be consumed, so "154.19 MHz" gives nothing; the negated comparison also
  // turns away NaN.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !(mhz > 0)) return std::nullopt;
  return mhz;
}

std::string mhz_text(double mhz) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", mhz);
  return text;
}

std::string frequency_text(double mhz) {
  // The point's position plus 4 is the shortest length allowed: "155.000000" has its point at 3
  // and stops at seven characters, "155.000".
  std::string out = mhz_text(mhz);
  while (out.size() > out.find('.') + 4 && out.back() == '0') out.pop_back();
  return out;
}

std::optional<std::string> frequency_of_mhz(std::string_view mhz) {
  const std::optional<double> value = mhz_of_frequency(mhz);
  if (!value) return std::nullopt;
  return frequency_text(*value);
}

}  // namespace kelv::data
