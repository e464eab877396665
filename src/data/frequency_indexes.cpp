#include "context/attempt.hpp"
#include "data/frequency_indexes.hpp"

#include "data/frequency_file.hpp"
#include "tables/frequency_layout.hpp"
#include "runtime/table/area_indexes.hpp"

namespace kelv::data {

namespace {

// The six indexes as the index service opens them: host files and key expressions.
std::vector<rt::IndexSpec> open_specs(ctx::App& app) {
  std::vector<rt::IndexSpec> specs;
  for (std::size_t i = 0; i < kIndexKeys.size(); ++i)
    specs.push_back({host(app, app.g.s_index[i]), std::string(kIndexKeys[i])});
  return specs;
}

}  // namespace

std::array<std::string, 6> index_names_for(const std::string& table) {
  std::array<std::string, 6> names;
  const auto specs = frequency_indexes(table);
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = specs[i].path;
  return names;
}

bool index_files_exist(ctx::App& app) {
  for (const std::string& name : app.g.s_index)
    if (!app.files.file_exists(name)) return false;
  return true;
}

bool indexes_fit(ctx::App& app) {
  if (!index_files_exist(app)) return false;
  // Headers only: start-up must not wait for a read of every index. Each page carries a
  // checksum, so damage further in is met as a table error where a movement reaches it.
  std::vector<rt::IndexState> states;
  ctx::attempt(app, [&] { states = rt::AreaIndexes::inspect(app.fs, app.areas.current().table(), open_specs(app)); });
  for (const rt::IndexState& state : states)
    if (!state.fits()) return false;
  return true;
}

void build_index(ctx::App& app, int n) {
  ctx::attempt(app, [&] {
    rt::AreaIndexes::rebuild(app.fs, app.areas.current().table(), {open_specs(app).at(std::size_t(n - 1))});
  });
}

void open_indexes(ctx::App& app) {
  rt::WorkArea& area = app.areas.current();
  area.set_indexes(app.fs, open_specs(app));
  area.go_top();
}

void close_indexes(ctx::App& app) { app.areas.current().close_indexes(); }

void set_order(ctx::App& app, int n) {
  rt::WorkArea& area = app.areas.current();
  if (std::size_t(n) <= area.index_count()) area.set_controlling(std::size_t(n));
}

bool seek(ctx::App& app, std::string_view text) { return app.areas.current().seek(text); }

}  // namespace kelv::data
