#pragma once
// The group filter "group=group_open" on work area A: it reads GROUP_OPEN anew at every
// record, so emptying the group lets every record through again.

#include "context/app.hpp"

namespace kelv::data {

// Sets the group filter on work area A (the cursor does not move).
void set_group_filter(ctx::App& app);
// Removes any filter from work area A.
void clear_group_filter(ctx::App& app);

}  // namespace kelv::data
