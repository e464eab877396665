#pragma once
// The record display and action bar that the keyed-search matches and a query's matches
// share; what makes a match and how Next and Previous step is the caller's.

#include <functional>
#include <string>
#include <string_view>

#include "context/app.hpp"

namespace kelv::records {

struct MatchSteps {
  std::function<bool()> is_match;  // Edit opens the record screen only on a match
  std::function<void()> next;
  std::function<void()> previous;
};

// Clears rows 4 to 20 in MENUCOLOR (left in force), draws the current record and runs
// the action bar until Quit. `procedure` is what the bar and the yes/no answer tell hot
// keys; `e_choice` and `ans` are the caller's E_CHOICE and ANS.
void run_match_display(ctx::App& app, std::string_view procedure, int& e_choice, std::string& ans,
                       const MatchSteps& steps);
// The low tone and "No Additional Matches Found" centred on the message line.
void no_more_matches(ctx::App& app);

}  // namespace kelv::records
