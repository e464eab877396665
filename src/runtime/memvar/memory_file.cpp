/*
 * Turns named variables into the bytes of a memory file and back. Each variable is a 32-byte
 * header, holding the name, a type byte and for text the length, followed by its value; one end
 * mark closes the list. encode() writes this layout and Reader walks it with a single position
 * that only moves forward. decode() refuses damaged bytes, while decode_complete_part() can keep
 * the variables before the damage. save() and restore() connect this to files.
 */
#include "runtime/memvar/memory_file.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "runtime/error/error.hpp"
#include "runtime/io/little_endian.hpp"

namespace kelv::rt::memvar {
namespace {

constexpr std::size_t kHeaderSize = 32;
// The longest name plus its NUL, which one() needs to find where the name ends.
constexpr std::size_t kNameBytes = 11;
constexpr std::size_t kMaxName = 10;
constexpr std::size_t kMaxText = 0xFFFE;  // the length field counts the NUL too
constexpr char kEndMark = 0x1A;

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

[[noreturn]] void save_error(const std::string& what, const std::string& name) {
  raise({.kind = ErrorKind::Misc, .description = what, .operation = "SAVE", .values = {name}});
}

void put_double(std::string& out, double v) {
  char bytes[8];
  io::put_f64(bytes, v);
  out.append(bytes, sizeof bytes);
}

// Display width and decimals for a number: enough decimals to print it back exactly (up
// to 15), and a width that holds the integer digits, the sign and the decimals.
std::pair<int, int> width_and_decimals(double v) {
  int decimals = 0;
  char buf[400];
  // Tries one more decimal each time until the text reads back as the same double: 0.25 stops at
  // 2.
  while (decimals < 15) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    if (std::strtod(buf, nullptr) == v) break;
    ++decimals;
  }
  int digits = std::snprintf(buf, sizeof buf, "%.0f", std::trunc(v));
  // The extra 1 is the point: 123456789.5 has 9 digits and 1 decimal, which makes 11.
  int width = digits + (decimals > 0 ? decimals + 1 : 0);
  if (width < 10) width = 10;
  // The width goes into one header byte.
  if (width > 255) width = 255;
  return {width, decimals};
}

class Reader {
 public:
  Reader(std::string_view bytes, const std::string& source) : bytes_(bytes), source_(source) {}

  std::vector<Variable> all() {
    std::vector<Variable> vars;
    while (true) {
      // The end mark is required here: bytes that stop right after a whole variable still count as
      // damaged.
      if (pos_ >= bytes_.size()) damaged("no end mark");
      // Tested only between variables, so a 0x1A inside a value ends nothing.
      if (bytes_[pos_] == kEndMark) return vars;
      vars.push_back(one());
    }
  }

  // The variables before the file ends early; nothing when the first does not parse.
  std::optional<std::vector<Variable>> complete_part() {
    std::vector<Variable> vars;
    while (pos_ < bytes_.size() && bytes_[pos_] != kEndMark) {
      try {
        vars.push_back(one());
      } catch (const Error&) {
        // Damage in the first variable gives nothing, but bytes that merely ran out there give an
        // empty list; cut_ tells the two apart.
        if (vars.empty() && !cut_) return std::nullopt;
        break;
      }
    }
    return vars;
  }

 private:
  Variable one() {
    std::string_view header = take(kHeaderSize, "header cut short");
    std::string_view name_field = header.substr(0, kNameBytes);
    std::size_t name_end = name_field.find('\0');
    if (name_end == std::string_view::npos) damaged("name without end");
    if (name_end == 0) damaged("empty name");
    std::string name(name_field.substr(0, name_end));

    const auto type = static_cast<unsigned char>(header[11]);
    switch (type) {
      case 0xC3: {
        // The stored length includes the NUL: ABC takes 4 bytes.
        std::string_view text = take(io::get_u16(&header[16]), "text cut short");
        if (text.empty() || text.back() != '\0') damaged("text without its NUL");
        text.remove_suffix(1);
        return {std::move(name), Value::text(std::string(text))};
      }
      case 0xCE: {
        double v = get_double();
        if (!std::isfinite(v)) damaged("number not finite");
        return {std::move(name), Value::number(v)};
      }
      case 0xCC:
        return {std::move(name), Value::logical(take(1, "logical cut short")[0] != 0)};
      case 0xC4: {
        double v = get_double();
        // Zero is read as a default Date() before the range is checked.
        if (v == 0) return {std::move(name), Value::date(Date())};
        // Written as a negation so that a NaN, which fails both comparisons, is refused too. It
        // must come before the cast, which is undefined for values an int32 cannot hold.
        if (!(v >= Date::kFirstDay && v <= Date::kLastDay)) damaged("date out of range");
        return {std::move(name), Value::date(Date::from_day_number(static_cast<std::int32_t>(v)))};
      }
      default:
        damaged("unknown type byte");
    }
  }

  double get_double() {
    return io::get_f64(take(8, "number cut short").data());
  }

  std::string_view take(std::size_t n, const char* what) {
    // pos_ never passes the size, so the subtraction cannot wrap.
    if (bytes_.size() - pos_ < n) {
      cut_ = true;
      damaged(what);
    }
    std::string_view out = bytes_.substr(pos_, n);
    pos_ += n;
    return out;
  }

  [[noreturn]] void damaged(const char* what) const {
    raise({.kind = ErrorKind::Misc,
           .description = std::string("damaged memory file: ") + what,
           .operation = "RESTORE",
           .values = {source_}});
  }

  std::string_view bytes_;
  // A reference, so the string must outlive the Reader. The functions below use each Reader within
  // one expression, which keeps even a temporary string alive long enough.
  const std::string& source_;
  std::size_t pos_ = 0;
  bool cut_ = false;  // the bytes ran out
};

}  // namespace

std::string encode(std::span<const Variable> vars) {
  std::string out;
  for (const Variable& var : vars) {
    // The length is checked before the copy, so at least one NUL stays after the name in its 11
    // bytes.
    if (var.name.empty() || var.name.size() > kMaxName) save_error("bad variable name", var.name);
    std::string header(kHeaderSize, '\0');
    std::string name = upper(var.name);
    header.replace(0, name.size(), name);
    std::string value;
    switch (var.value.type()) {
      case ValueType::Character: {
        const std::string& text = var.value.as_text();
        if (text.size() > kMaxText) save_error("text too long", var.name);
        const std::size_t len = text.size() + 1;
        header[11] = static_cast<char>(0xC3);
        io::put_u16(&header[16], static_cast<std::uint16_t>(len));
        value = text;
        value.push_back('\0');
        break;
      }
      case ValueType::Numeric: {
        const double n = var.value.as_number();
        if (!std::isfinite(n)) save_error("number not finite", var.name);
        auto [width, decimals] = width_and_decimals(n);
        header[11] = static_cast<char>(0xCE);
        header[16] = static_cast<char>(width);
        header[17] = static_cast<char>(decimals);
        put_double(value, n);
        break;
      }
      case ValueType::Logical:
        header[11] = static_cast<char>(0xCC);
        header[16] = 1;
        value.push_back(var.value.as_logical() ? 1 : 0);
        break;
      case ValueType::Date:
        header[11] = static_cast<char>(0xC4);
        header[16] = 1;
        put_double(value, var.value.as_date().day_number());
        break;
      case ValueType::Undefined:
        save_error("undefined value", var.name);
    }
    out += header;
    out += value;
  }
  out.push_back(kEndMark);
  return out;
}

std::vector<Variable> decode(std::string_view bytes, const std::string& source) {
  return Reader(bytes, source).all();
}

std::optional<std::vector<Variable>> decode_complete_part(std::string_view bytes) {
  return Reader(bytes, "").complete_part();
}

void save(io::FileSystem& fs, const std::string& path, std::span<const Variable> vars,
          std::string_view prefix) {
  // An empty prefix selects every variable, and case does not matter.
  const std::string wanted = upper(prefix);
  std::vector<Variable> chosen;
  for (const Variable& var : vars)
    if (upper(var.name).starts_with(wanted)) chosen.push_back(var);
  // encode() runs first, so a variable that cannot be saved raises before the old file is touched.
  // Variables left out by the prefix are not checked.
  io::write_all_replacing(fs, path, encode(chosen));
}

std::vector<Variable> restore(io::FileSystem& fs, const std::string& path) {
  return decode(io::read_all(fs, path), path);
}

std::optional<std::vector<Variable>> restore_complete_part(io::FileSystem& fs, const std::string& path) {
  return decode_complete_part(io::read_all(fs, path));
}

}  // namespace kelv::rt::memvar
