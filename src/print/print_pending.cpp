// Stand-ins until printing is built: the print menu is refused with the low tone.
#include "print/print.hpp"

namespace kelv::print {

void PRINTMENU(ctx::App& app) { app.sound.tone(200, 3); }
void PRNREPORT(ctx::App&, const std::string&) {}
void MARK_PRN(ctx::App&) {}

}  // namespace kelv::print
