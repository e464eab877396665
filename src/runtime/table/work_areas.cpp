#include "runtime/table/work_areas.hpp"

#include <cctype>
#include <string>

#include "runtime/error/error.hpp"

namespace kelv::rt {

WorkAreas::WorkAreas() {
  for (int i = 0; i < kCount; ++i) areas_[i] = std::make_unique<WorkArea>(static_cast<char>('A' + i));
}

int WorkAreas::number_of(char letter) {
  const int n = std::toupper(static_cast<unsigned char>(letter)) - 'A' + 1;
  if (n < 1 || n > kCount)
    raise({.kind = ErrorKind::Misc, .description = "no such work area", .operation = "SELECT",
           .values = {std::string(1, letter)}});
  return n;
}

WorkArea& WorkAreas::select(char letter) { return select(number_of(letter)); }

WorkArea& WorkAreas::select(int number) {
  if (number < 1 || number > kCount)
    raise({.kind = ErrorKind::Misc, .description = "no such work area", .operation = "SELECT",
           .values = {std::to_string(number)}});
  selected_ = number - 1;
  return current();
}

WorkArea& WorkAreas::area(char letter) { return *areas_[number_of(letter) - 1]; }

void WorkAreas::close_all() {
  for (auto& a : areas_) a->close();
  selected_ = 0;
}

}  // namespace kelv::rt
