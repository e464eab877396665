/*
 * Parses an input picture once and then answers, position by position, whether a field takes a
 * character and in which form it is stored. Without a template every position is open and the
 * width is the value's own.
 */
#include "runtime/input/picture.hpp"

#include <cctype>

namespace kelv::rt {
namespace {

bool is_template_char(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'X': case '9': case '#': case '!': case 'A': case 'N': case 'L': case 'Y': return true;
    default: return false;
  }
}

}  // namespace

Picture::Picture(std::string_view text) {
  std::size_t i = 0;
  if (!text.empty() && text[0] == '@') {
    // For "@KS20 999" the loop takes K, then S with its digits, stops at the blank, which is
    // skipped, and leaves "999". A second blank would be part of the template.
    for (i = 1; i < text.size(); ++i) {
      char f = char(std::toupper(static_cast<unsigned char>(text[i])));
      if (f == 'K') clear_on_first_ = true;
      else if (f == '!') upper_ = true;
      else if (f == 'S') {
        int n = 0;
        // Leaves i on the last digit, since the outer loop steps on from there; S without digits
        // gives 0, no scrolling.
        while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
          n = n * 10 + (text[++i] - '0');
        scroll_ = n;
      } else if (f == 'R' || f == 'B' || f == 'Z') {
        // display-only functions of numeric fields; nothing to do for text
      } else {
        break;  // the template follows straight after the functions
      }
    }
    if (i < text.size() && text[i] == ' ') ++i;
  }
  template_ = std::string(text.substr(i));
}

int Picture::width(int value_length) const {
  return template_.empty() ? value_length : int(template_.size());
}

bool Picture::editable(int pos) const {
  if (template_.empty()) return true;
  return pos >= 0 && pos < int(template_.size()) && is_template_char(template_[std::size_t(pos)]);
}

std::optional<char> Picture::accept(int pos, char c) const {
  auto uc = static_cast<unsigned char>(c);
  // pos must lie inside the template when there is one. Literals end up in the default case and
  // refuse everything.
  char t = template_.empty() ? 'X' : char(std::toupper(static_cast<unsigned char>(template_[std::size_t(pos)])));
  // @! matters for X, A and N alone; digits have no case, and !, L and Y store upper case anyway.
  char out = upper_ ? char(std::toupper(uc)) : c;
  switch (t) {
    case 'X': return out;
    case '!': return char(std::toupper(uc));
    case '9': if (std::isdigit(uc)) return c; return std::nullopt;
    case '#': if (std::isdigit(uc) || c == ' ' || c == '+' || c == '-' || c == '.') return c; return std::nullopt;
    case 'A': if (std::isalpha(uc)) return out; return std::nullopt;
    case 'N': if (std::isalnum(uc)) return out; return std::nullopt;
    case 'L': {
      char u = char(std::toupper(uc));
      if (u == 'T' || u == 'F' || u == 'Y' || u == 'N') return u;
      return std::nullopt;
    }
    case 'Y': {
      char u = char(std::toupper(uc));
      if (u == 'Y' || u == 'N') return u;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

}  // namespace kelv::rt
