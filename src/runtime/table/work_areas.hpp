#pragma once
// The four work areas A to D and which one is selected.

#include <array>
#include <memory>

#include "runtime/table/work_area.hpp"

namespace kelv::rt {

class WorkAreas {
 public:
  static constexpr int kCount = 4;

  WorkAreas();
  WorkAreas(const WorkAreas&) = delete;
  WorkAreas& operator=(const WorkAreas&) = delete;

  // Selects an area by letter (A to D, any case) or number (1 to 4) and returns it;
  // raises a Misc error for any other.
  WorkArea& select(char letter);
  WorkArea& select(int number);
  WorkArea& current() { return *areas_[selected_]; }
  // An area without selecting it.
  WorkArea& area(char letter);
  char selected() const { return static_cast<char>('A' + selected_); }
  // Closes the tables of all four areas; area A is selected afterwards.
  void close_all();

 private:
  static int number_of(char letter);

  std::array<std::unique_ptr<WorkArea>, kCount> areas_;
  int selected_ = 0;
};

}  // namespace kelv::rt
