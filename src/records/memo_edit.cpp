// MEMO_EDIT: the comment editor (not part of this program yet).
#include "records/record_fields.hpp"
#include "records/records.hpp"

namespace kelv::records {

void MEMO_EDIT(ctx::App& app) { refuse(app); }

}  // namespace kelv::records
