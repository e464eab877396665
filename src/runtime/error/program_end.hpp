#pragma once
// The quit service: ending the program at once from wherever it stands. It is thrown, so
// that every open file on the way out is closed by its owner; main catches it and nothing
// else may.

namespace kelv::rt {

struct ProgramEnd {
  int status = 0;
};

}  // namespace kelv::rt
