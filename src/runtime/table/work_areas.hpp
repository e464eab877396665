#pragma once
// The four work areas A to D and which one is selected.

#include <array>
#include <memory>
#include <source_location>

#include "runtime/table/work_area.hpp"

namespace kelv::rt {

class WorkAreas {
 public:
  static constexpr int kCount = 4;

  // Every area reports its failures to `callout` (none: they are raised), and its tables
  // read their passes in place (WorkArea::read_passes_in_place).
  explicit WorkAreas(ErrorCallout* callout = nullptr);
  WorkAreas(const WorkAreas&) = delete;
  WorkAreas& operator=(const WorkAreas&) = delete;

  // Selects an area by letter (A to D, any case) or number (1 to 4) and returns it;
  // raises a Misc error for any other.
  WorkArea& select(char letter, std::source_location where = std::source_location::current());
  WorkArea& select(int number, std::source_location where = std::source_location::current());
  WorkArea& current() { return *areas_[selected_]; }
  // An area without selecting it.
  WorkArea& area(char letter);
  char selected() const { return static_cast<char>('A' + selected_); }
  // Closes the tables of all four areas; area A is selected afterwards.
  void close_all(std::source_location where = std::source_location::current());

 private:
  static int number_of(char letter);

  ErrorCallout* callout_;
  std::array<std::unique_ptr<WorkArea>, kCount> areas_;
  int selected_ = 0;
};

}  // namespace kelv::rt
