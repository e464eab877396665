#pragma once
// The look of each cell of a captured row: a row with its escapes (capture-pane -e)
// replayed into one style per column, so tests compare what a person sees.

#include <ostream>
#include <string>
#include <vector>

namespace kelv::test {

struct CellLook {
  bool bold = false, underline = false, blink = false, reverse = false;
  std::string fg, bg;  // the colour parameters in force, "" for the terminal's own
  bool coloured() const { return !fg.empty() || !bg.empty(); }
  bool operator==(const CellLook&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CellLook& l) {
  return out << (l.bold ? "bold " : "") << (l.underline ? "underline " : "") << (l.blink ? "blink " : "")
             << (l.reverse ? "reverse " : "") << "fg[" << l.fg << "] bg[" << l.bg << "]";
}

// One look per column of row (UTF-8 text with SGR escapes).
inline std::vector<CellLook> cell_looks(const std::string& row) {
  std::vector<CellLook> looks;
  CellLook now;
  for (std::size_t i = 0; i < row.size();) {
    if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
      std::size_t end = row.find('m', i);
      if (end == std::string::npos) break;
      std::vector<std::string> params{""};
      for (std::size_t k = i + 2; k < end; ++k) {
        if (row[k] == ';') params.emplace_back();
        else params.back() += row[k];
      }
      for (std::size_t k = 0; k < params.size(); ++k) {
        int p = params[k].empty() ? 0 : std::stoi(params[k]);
        auto colour = [&] {  // 38;5;n and 38;2;r;g;b take their arguments along
          std::string text = params[k];
          std::size_t more = k + 1 < params.size() && params[k + 1] == "5" ? 2 : k + 1 < params.size() && params[k + 1] == "2" ? 4 : 0;
          for (std::size_t m = 0; m < more && k + 1 < params.size(); ++m) text += ";" + params[++k];
          return text;
        };
        if (p == 0) now = {};
        else if (p == 1) now.bold = true;
        else if (p == 4) now.underline = true;
        else if (p == 5) now.blink = true;
        else if (p == 7) now.reverse = true;
        else if (p == 22) now.bold = false;
        else if (p == 24) now.underline = false;
        else if (p == 25) now.blink = false;
        else if (p == 27) now.reverse = false;
        else if (p == 39) now.fg.clear();
        else if (p == 49) now.bg.clear();
        else if ((p >= 30 && p <= 38) || (p >= 90 && p <= 97)) now.fg = colour();
        else if ((p >= 40 && p <= 48) || (p >= 100 && p <= 107)) now.bg = colour();
      }
      i = end + 1;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(row[i]);
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    looks.push_back(now);
    i += len;
  }
  return looks;
}

}  // namespace kelv::test
