// MAKETEMP: a new, empty frequency table made from a structure table.
#include "data/data.hpp"
#include "tables/frequency_layout.hpp"
#include "data/template_table.hpp"

namespace kelv::data {

void MAKETEMP(ctx::App& app, const std::string& infile) {
  create_through_template(app, frequency_fields(), infile);
}

}  // namespace kelv::data
