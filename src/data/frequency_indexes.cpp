#include "data/frequency_indexes.hpp"

#include "data/frequency_layout.hpp"
#include "data/frequency_table.hpp"

#if __has_include("runtime/table/area_indexes.hpp")
#define KELV_AREA_INDEXES 1
#include "runtime/table/area_indexes.hpp"
#endif

namespace kelv::data {

namespace {

#if KELV_AREA_INDEXES
std::vector<rt::IndexSpec> open_specs(app::App& app) {
  std::vector<rt::IndexSpec> specs;
  for (std::size_t i = 0; i < 6; ++i) specs.push_back({host(app, app.g.s_index[i]), std::string(kIndexKeys[i])});
  return specs;
}
#endif

}  // namespace

std::array<std::string, 6> index_names_for(const std::string& table) {
  std::array<std::string, 6> names;
#if KELV_AREA_INDEXES
  const auto specs = frequency_indexes(table);
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = specs[i].path;
#else
  const std::size_t name_at = table.find_last_of("/\\:") + 1;
  const std::string stem = table.substr(0, table.find('.', name_at));
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = stem + char('A' + i) + ".IDX";
#endif
  return names;
}

bool indexes_fit(app::App& app) {
  for (const std::string& name : app.g.s_index)
    if (!app.files.file_exists(name)) return false;
#if KELV_AREA_INDEXES
  for (const rt::IndexState& state :
       rt::AreaIndexes::inspect(app.fs, app.areas.current().table(), open_specs(app), true))
    if (!state.fits()) return false;
#endif
  return true;
}

void build_index(app::App& app, int n) {
#if KELV_AREA_INDEXES
  rt::AreaIndexes::rebuild(app.fs, app.areas.current().table(), {open_specs(app).at(std::size_t(n - 1))});
#endif
}

void open_indexes(app::App& app) {
  rt::WorkArea& area = app.areas.current();
#if KELV_AREA_INDEXES
  area.set_indexes(app.fs, open_specs(app));
#endif
  area.go_top();
}

void close_indexes(app::App& app) {
#if KELV_AREA_INDEXES
  app.areas.current().close_indexes();
#endif
}

void set_order(app::App& app, int n) {
#if KELV_AREA_INDEXES
  rt::WorkArea& area = app.areas.current();
  if (std::size_t(n) <= area.index_count()) area.set_controlling(std::size_t(n));
#endif
}

bool seek(app::App& app, std::string_view text) {
#if KELV_AREA_INDEXES
  return app.areas.current().seek(text);
#else
  return false;
#endif
}

}  // namespace kelv::data
