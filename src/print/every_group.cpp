/*
 * Lifts and restores the group filter around a scope; g.filtered must stay unchanged between the
 * two ends.
 */
#include "print/every_group.hpp"

#include "data/group_filter.hpp"

namespace kelv::print {

EveryGroup::EveryGroup(ctx::App& app) : app_(app) {
  if (app_.g.filtered) data::clear_group_filter(app_);
  app_.areas.area('A').go_top();
}

EveryGroup::~EveryGroup() {
  if (app_.g.filtered) data::set_group_filter(app_);
  app_.areas.area('A').go_top();
}

}  // namespace kelv::print
