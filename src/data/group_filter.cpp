#include "data/group_filter.hpp"

#include "runtime/fs/dos_name.hpp"

namespace kelv::data {

namespace {

constexpr std::string_view kGroupFilter = "group=group_open";

// GROUP_OPEN by name, read anew at every evaluation.
class GroupOpenScope final : public rt::expr::Scope {
 public:
  explicit GroupOpenScope(const ctx::Globals& g) : g_(g) {}
  rt::expr::Accessor bind(std::string_view name) override {
    if (rt::dos_upper(name) != "GROUP_OPEN") return {};
    return [this] { return rt::expr::Value::of_text(g_.group_open); };
  }

 private:
  const ctx::Globals& g_;
};

}  // namespace

void set_group_filter(ctx::App& app) {
  if (!app.filter_variables) app.filter_variables = std::make_unique<GroupOpenScope>(app.g);
  rt::WorkArea& area = app.areas.area('A');
  area.set_filter_text(kGroupFilter, app.filter_variables.get());
}

void clear_group_filter(ctx::App& app) { app.areas.area('A').clear_filter(); }

}  // namespace kelv::data
