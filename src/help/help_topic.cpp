/*
 * Maps the place where the user is to the key of a help record. The tests run from top to bottom
 * and the first match wins, so the procedure MAINMENU decides before any helpword does. Menus with
 * a topic for each row go through by_item.
 */
#include "help/help_topic.hpp"

#include <initializer_list>

namespace kelv::help {

namespace {

// The topic of item ret_val (1 ...) of a menu, "NO_HELP" for the rows without one.
std::string by_item(int ret_val, std::initializer_list<const char*> topics) {
  // The check keeps the index in range: with three topics, 1 to 3 give a topic, while 0 and 4 give
  // "NO_HELP".
  if (ret_val < 1 || ret_val > int(topics.size())) return "NO_HELP";
  return topics.begin()[ret_val - 1];
}

}  // namespace

std::string help_topic(std::string_view proc, std::string_view helpword, int ret_val) {
  if (is(proc, "MAINMENU")) return "GEN_HELP";
  if (is(helpword, "QUIT")) return "QUIT_HELP";
  if (is(helpword, "SEARCH"))
    return by_item(ret_val, {"SEARCH_AG", "SEARCH_FR", "SEARCH_CAL", "SEARCH_CTY", "SEARCH_GRP", "SEARCH_POS",
                             "SEARCH_VW", "SEARCH_QUE", "ENTER_HELP"});
  if (is(proc, "KELVSCRN") || is(proc, "CODESCRN")) return "EDIT_HELP";
  if (is(helpword, "KELV")) return "KELV_HELP";
  if (is(helpword, "QUERY")) return "SEARCH_QUE";
  if (is(helpword, "VIEW")) return "SEARCH_VW";
  // Row 9 is the one print item without help; the others share one topic.
  if (is(helpword, "PRINT")) return ret_val == 9 ? "NO_HELP" : "PRINT_LIST";
  // Must stay above "FILE", which "FILECNVT" also begins with.
  if (is(helpword, "FILECNVT")) return by_item(ret_val, {"MDFTOSEQ", "SEQTOMDF", "REMAKE"});
  if (is(helpword, "FILE"))
    return by_item(ret_val, {"CHANGE", "MAKE", "DRIVE_PATH", "REINDEX", "OPEN_GRP", "CLOSE_GRP", "SAVE_SET",
                             "UNDO_SET", "CONVERT"});
  if (is(helpword, "CODES")) return ret_val == 1 || ret_val == 2 ? "VIEW_CODES" : "NO_HELP";
  if (is(helpword, "ADDREC")) return by_item(ret_val, {"ADD_HELP", "MERG_HELP"});
  // Here the helpword is itself the key and is returned whole.
  if (is(helpword, "MDFTOSEQ") || is(helpword, "SEQTOMDF") || is(helpword, "REMAKE")) return std::string(helpword);
  return "NO_HELP";
}

}  // namespace kelv::help
