// EDIT_QUERY: the matches of a query, one at a time.
#include <vector>

#include "query/filter_condition.hpp"
#include "query/query.hpp"
#include "records/match_display.hpp"
#include "records/records.hpp"

namespace kelv::query {

namespace {

// RECNUM, the record numbers of the matches in the order they were first reached, and
// the position of the one shown. It grows with the matches, so edits that move matches
// forward past later ones cannot overflow it.
class MatchHistory {
 public:
  explicit MatchHistory(rt::RecNo first) : recnum_{first} {}
  rt::RecNo shown() const { return recnum_[p_]; }
  void forward(rt::RecNo rec) {
    if (++p_ < recnum_.size()) recnum_[p_] = rec;
    else recnum_.push_back(rec);
  }
  bool back() {
    if (p_ == 0) return false;
    --p_;
    return true;
  }

 private:
  std::vector<rt::RecNo> recnum_;
  std::size_t p_ = 0;
};

}  // namespace

void EDIT_QUERY(ctx::App& app) {
  int e_choice = 0;  // not chosen yet: the bar starts on Edit
  std::string ans;
  const ctx::PrivateFrame privates(app.vars, {{"E_CHOICE", &e_choice}, {"ANS", &ans}});
  app.g.helpword = "KELV";
  rt::WorkArea& area = app.areas.current();
  MatchHistory history(area.recno());
  FilterCondition filt(app);
  const auto next = [&] {
    if (area.continue_locate() && !area.eof()) {
      history.forward(area.recno());
      records::DISP_FINDS(app);
      return;
    }
    records::no_more_matches(app);
    area.go_to(history.shown());
  };
  const auto previous = [&] {
    if (!history.back()) {
      records::no_more_matches(app);
      return;
    }
    area.go_to(history.shown());
    records::DISP_FINDS(app);
  };
  records::run_match_display(app, "EDIT_QUERY", e_choice, ans,
                             {.is_match = [&] { return filt.satisfied(); }, .next = next, .previous = previous});
}

}  // namespace kelv::query
