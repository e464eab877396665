// Stand-ins until the query builder is built: the builder is refused with the low tone.
#include "query/query.hpp"

namespace kelv::query {

void QUERY(ctx::App& app, const std::string&) { app.sound.tone(200, 3); }
void EDIT_QUERY(ctx::App&) {}
void QUERYPRN(ctx::App&) {}

}  // namespace kelv::query
