#pragma once
// The data files: the frequency table and its file set and indexes, groups, the choice of
// a data file and the creation of a new one.

#include <string>
#include <vector>

#include "app/app.hpp"

namespace kelv::data {

void FILECHK(app::App& app);
void MAKETEMP(app::App& app, const std::string& infile);
void KELV_NDX(app::App& app);
void GRP_OPEN(app::App& app);
// True when every name names an existing file (no names: true).
bool FILES(app::App& app, const std::vector<std::string>& names);

void PICKFILE(app::App& app);
// The chosen name (name and extension) or "".
std::string POPDIR(app::App& app, const std::string& skeleton, const std::string& shad_col,
                   const std::string& draw_col);
// Without a name it asks for one.
void MAKEFILE(app::App& app, const std::string* name = nullptr);

}  // namespace kelv::data
