#pragma once
// Lists cover every group, so what they count and the marks they clear must too: while an
// EveryGroup lives, a tracked group's filter is off work area A.

#include "context/app.hpp"

namespace kelv::print {

class EveryGroup {
 public:
  // Removes the group filter when FILTERED and goes to the first record.
  explicit EveryGroup(ctx::App& app);
  // Sets the group filter again when FILTERED and goes to the first record.
  ~EveryGroup();
  EveryGroup(const EveryGroup&) = delete;
  EveryGroup& operator=(const EveryGroup&) = delete;

 private:
  ctx::App& app_;
};

}  // namespace kelv::print
