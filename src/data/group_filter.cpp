/*
 * Sets and clears the text filter of work area A, whose variable names resolve through app.vars.
 */
#include "data/group_filter.hpp"

namespace kelv::data {

constexpr std::string_view kGroupFilter = "group=group_open";

void set_group_filter(ctx::App& app) {
  app.areas.area('A').set_filter_text(kGroupFilter, &app.vars);
}

void clear_group_filter(ctx::App& app) { app.areas.area('A').clear_filter(); }

}  // namespace kelv::data
