// SEARCH and NOT_FOUND: one keyed search and its failure.
#include "context/notices.hpp"
#include "data/data.hpp"
#include "records/record_fields.hpp"
#include "records/records.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::records {

namespace {

struct SearchKind {
  const char* srch_type;
  const char* msg;
  int c_len;
};

constexpr SearchKind kSearches[] = {
    {"agency_nam", "Enter The Agency Name To Find : ", 25},
    {"frequency", "Enter The Frequency To Find : ", 10},
    {"callsign", "Enter The Callsign To Find : ", 8},
    {"city", "Enter The City To Find : ", 20},
    {"group", "Enter The Group To Find : ", 20},
    {"position", "Enter The Position To Find : ", 3},
    {"code_num", "Enter The Code To Find : ", 10},
};

// An unknown type gives nullptr; SEARCH then asks with an empty message and a width of 0.
const SearchKind* kind_of(const std::string& srch_type) {
  for (const SearchKind& k : kSearches)
    if (srch_type == k.srch_type) return &k;
  return nullptr;
}

void repaint_work_area(ctx::App& app) { app.screen.restore(3, 0, 21, 79, app.menu_state.fill_scrn); }

// Reads SRCH_TYPE of the search that calls it.
void NOT_FOUND(ctx::App& app) {
  repaint_work_area(app);
  refuse(app);
  const bool group = app.vars.get("SRCH_TYPE").as_text() == "group";
  ctx::timed_notice(app, group ? "Group Not Found" : "Record Not Found", 9, "srchhold", 3);
}

// From the found record on, while the searched field still begins with the text: the
// first record of the open group (any record for a group search).
bool first_in_group(ctx::App& app, const std::string& srch_type, const std::string& field_srch) {
  rt::WorkArea& area = app.areas.current();
  const int searched = area.field_index(srch_type);
  const int group = area.field_index("group");
  // A missing field has the number -1, which must not reach area.raw(), so it counts as no match.
  if (searched < 0 || group < 0) return false;
  // The walk relies on the order SEARCH has selected: matches lie side by side there, so the first
  // record that no longer begins with the text ends it. For "FIRE", a walk past "FIRE DEPT" stops
  // at "HOSPITAL".
  while (!area.eof() && begins_with(area.raw(std::size_t(searched)), field_srch)) {
    if (srch_type == "group" || begins_with(area.raw(std::size_t(group)), app.g.group_open)) return true;
    area.skip(1);
  }
  return false;
}

}  // namespace

// On the code screen a hit opens the browse under a filter; on other screens the search goes on to
// a record of the open group and shows it with EDIT_FINDS. An empty answer ends the search without
// a message.
void SEARCH(ctx::App& app, const std::string& srch_type_arg) {
  std::string srch_type = srch_type_arg;
  std::string msg, field_srch;
  double c_len = 0;
  bool found_it = false;
  // Makes these locals visible as memory variables: NOT_FOUND reads SRCH_TYPE by name and the code
  // filter reads FIELD_SRCH, so the frame must last through both.
  const ctx::PrivateFrame privates(app.vars, {{"SRCH_TYPE", &srch_type},
                                              {"MSG", &msg},
                                              {"C_LEN", &c_len},
                                              {"FIELD_SRCH", &field_srch},
                                              {"FOUND_IT", &found_it}});
  if (const SearchKind* kind = kind_of(srch_type)) {
    msg = kind->msg;
    c_len = kind->c_len;
  }
  const ctx::Globals& g = app.g;
  app.sound.tone(2000, 0.1);
  repaint_work_area(app);
  const rt::Arg typed = app.ui.POPONE({.text = msg,
                                       .field = c_len,
                                       .shadow = g.shadow,
                                       .color = g.menucolor,
                                       .hold = "srchhold",
                                       .then = ui::PopOneThen::Stand});
  // An answer that is not a string counts as empty text, and the search then ends before the order
  // or the current record changes.
  const std::string* text = std::get_if<std::string>(&typed);
  field_srch = rt::alltrim(text ? *text : std::string());
  if (field_srch.empty()) return;

  // Must come before seek(), which looks the text up in the order in force.
  data::SETORDER2(app, srch_type);
  rt::WorkArea& area = app.areas.current();
  if (!area.seek(field_srch)) {
    NOT_FOUND(app);
    return;
  }
  if (app.menu_state.screen == "codescrn") {
    // The codes beginning with the text, while FIELD_SRCH is visible to the filter.
    area.set_filter_text("code_num=field_srch", &app.vars);
    // Done after the filter is set, so that the browse starts on the first code that passes it.
    area.go_top();
    BROWSE(app, "db_udf");
    // The filter names field_srch, which ends with this call, so it must come off before the
    // return.
    area.set_filter_text("", &app.vars);
    return;
  }
  // The record found by seek() may belong to a group other than the open one, hence the further
  // walk.
  found_it = first_in_group(app, srch_type, field_srch);
  if (found_it) EDIT_FINDS(app, srch_type, field_srch);
  else NOT_FOUND(app);
}

}  // namespace kelv::records
