#pragma once
// Input pictures: an optional function part ("@K", "@S20", "@!", combined as "@KS20")
// and a template of X (any character), 9 (digit), # (digit, blank, sign, point),
// ! (any, turned to upper case), A (letter), N (letter or digit), L (T F Y N), Y (Y N).
// Other template characters are literals the cursor skips.

#include <optional>
#include <string>
#include <string_view>

namespace kelv::rt {

class Picture {
 public:
  // Parses text; the function part ends at a blank or at the first character that is
  // no function letter, and the template follows.
  explicit Picture(std::string_view text = "");

  // @K: the field clears when the first key typed is not a cursor key.
  bool clear_on_first_key() const { return clear_on_first_; }
  // @S<n>: the field shows n columns and scrolls; 0 when it does not scroll.
  int scroll_width() const { return scroll_; }
  // Width of the edit buffer for a value of value_length characters.
  int width(int value_length) const;
  // True when position pos takes typed characters (false for template literals).
  bool editable(int pos) const;
  // c as stored at pos, or nullopt when pos refuses c.
  std::optional<char> accept(int pos, char c) const;
  // The literal the template shows at pos, when pos is not editable.
  char literal(int pos) const { return template_[std::size_t(pos)]; }
  // True when the picture has a template (else every position takes any character).
  bool has_template() const { return !template_.empty(); }

 private:
  std::string template_;
  bool clear_on_first_ = false;
  bool upper_ = false;
  int scroll_ = 0;
};

}  // namespace kelv::rt
