/*
 * Sounds a tone, then shows a timed box naming the held table.
 */
#include "context/notices.hpp"
#include "data/data.hpp"
#include "runtime/fs/dos_name.hpp"

namespace kelv::data {

void in_use_notice(ctx::App& app, const std::string& dos_name) {
  // "C:\DATA\KELV.MDF" and "C:KELV.MDF" both give "KELV.MDF".
  const std::size_t name_at = dos_name.find_last_of("\\:") + 1;  // npos + 1 == 0
  app.sound.tone(200, 3);
  ctx::timed_notice(app, rt::dos_upper(dos_name.substr(name_at)) + " Is In Use By Another Program", 9, "new_hold", 3);
}

}  // namespace kelv::data
