#pragma once
// Names made unique for a file whose names are its keys, given the names in ascending
// byte order (equal names side by side): the first of equal names stays as it is, the
// next ones get " (2)", " (3)" ... as the JSON bookmarks' program numbers its own; an
// empty name becomes "(1)", "(2)" ... A name that equals one made so (a later "Fire (2)"
// beside two "Fire") gets " (1)" itself. Holds only the names whose numbering a later
// name can still meet, so memory stays small however many names come.

#include <string>
#include <string_view>
#include <vector>

namespace kelv::data {

class UniqueNames {
 public:
  std::string next(const std::string& name) { return numbered(name, number(name)); }
  // The number the next name gets: 0 when it stays as it is.
  int number(const std::string& name);
  // `name` with the number `n` that number() gave it.
  static std::string numbered(const std::string& name, int n);

  // Names in the order of the agency index (blank-padded names in byte order) may be
  // numbered in parts, each part by a new UniqueNames, and the parts joined in order:
  // in that order a name and the names that begin with it and a blank stand together,
  // so a part meets what came before it only through the beginnings of its names.
  // Whether `later`, which numbered the part that follows this one's names, numbered it
  // as this one would have gone on to; if not, that part is numbered again by a copy of
  // this one.
  bool goes_on_as(const UniqueNames& later) const;
  // This one as if it had numbered `later`'s names too, when goes_on_as(later).
  void go_on_as(const UniqueNames& later);

 private:
  // A name numbered and the highest number given to it. Those a later name can still
  // meet are each the beginning of the next, up to a blank: a stack, the longest on top.
  struct Numbered {
    std::string name;
    int highest = 0;
  };
  // The entry of `name`, or null.
  const Numbered* find(std::string_view name) const;
  void note(const std::string& name, int n);
  // Leaves on the stack only what `name` can still meet.
  void reach(const std::string& name);
  // A name looked made from `base`, which was not found: the part before might have it.
  void note_unmet(std::string_view base, int made);

  std::vector<Numbered> numbered_;  // the first depth_ hold; the rest keep their room
  std::size_t depth_ = 0;
  std::string run_;  // the name met last
  int in_run_ = 0;   // how often in a row
  std::string first_;  // the name met first
  // Beginnings of first_ that names looked made from and were not found, with the least
  // number they gave: those the part before decides.
  std::vector<Numbered> unmet_;
};

}  // namespace kelv::data
