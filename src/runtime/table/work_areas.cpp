/*
 * Builds the areas once and keeps the selection as a zero-based index, while callers name areas by
 * letter or by number from 1.
 */
#include "runtime/table/work_areas.hpp"

#include <cctype>
#include <string>

#include "runtime/error/error.hpp"

namespace kelv::rt {

WorkAreas::WorkAreas(ErrorCallout* callout) : callout_(callout) {
  for (int i = 0; i < kCount; ++i) {
    areas_[i] = std::make_unique<WorkArea>(static_cast<char>('A' + i), callout);
    // The program's tables stay open across many passes, which the copies would slow.
    areas_[i]->read_passes_in_place(true);
  }
}

int WorkAreas::number_of(char letter) {
  // 'c' gives 3; the cast keeps toupper defined for negative chars.
  const int n = std::toupper(static_cast<unsigned char>(letter)) - 'A' + 1;
  if (n < 1 || n > kCount)
    raise({.kind = ErrorKind::Misc, .description = "no such work area", .operation = "SELECT",
           .values = {std::string(1, letter)}});
  return n;
}

WorkArea& WorkAreas::select(char letter, std::source_location where) {
  // Preset to the current area, so a letter that fails without an exception leaving run_reported
  // selects the same area again.
  int number = selected_ + 1;
  run_reported(callout_, where, [&] { number = number_of(letter); });
  return select(number, where);
}

WorkArea& WorkAreas::select(int number, std::source_location where) {
  run_reported(callout_, where, [&] {
    if (number < 1 || number > kCount)
      raise({.kind = ErrorKind::Misc, .description = "no such work area", .operation = "SELECT",
             .values = {std::to_string(number)}});
    // Reached only after the range check, so a bad number leaves the selection as it was.
    selected_ = number - 1;
  });
  return current();
}

// A bad letter raises directly here, without going through the callout.
WorkArea& WorkAreas::area(char letter) { return *areas_[number_of(letter) - 1]; }

void WorkAreas::close_all(std::source_location where) {
  for (auto& a : areas_) a->close(where);
  selected_ = 0;
}

}  // namespace kelv::rt
