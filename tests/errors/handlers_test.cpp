// The error handlers: which code each failure ends with, the failing line, and the two
// handlers that let the program go on.
#include <gtest/gtest.h>

#include "context/display_mode.hpp"
#include "app/program.hpp"
#include "context/services.hpp"
#include "errors/errors.hpp"
#include "support/test_app.hpp"

namespace kelv::errors {
namespace {

// Line of the latest raise, set anew by each call of FAILING; tests read it after the failure to
// know which line the handler should report.
int g_raise_line = 0;

// A procedure whose statement fails, as the services raise for it.
void FAILING(rt::ErrorKind kind, std::string operation = "USE", bool held = false) {
  // __LINE__ + 1 names the line where the raise begins, so these two statements must stay next to
  // each other.
  g_raise_line = __LINE__ + 1;
  rt::raise({.kind = kind, .description = "failed", .operation = std::move(operation), .values = {"X.MDF"},
             .dos_error = 8, .held_by_other = held});
}

// Turns the thrown error into a value that can be passed to a handler directly. The throw at the
// end covers a raise that returns, where there would be no error to give back.
rt::Error failure(rt::ErrorKind kind, std::string operation = "USE", bool held = false) {
  try {
    FAILING(kind, std::move(operation), held);
  } catch (const rt::Error& e) {
    return e;
  }
  throw std::logic_error("FAILING did not fail");
}

struct HandlerTest : ::testing::Test {
  HandlerTest() {
    app::DEF_PUBLIC(app);
    app::SET_VMODE(app, std::nullopt);
    app::SET_COLOR(app);
  }
  std::string row0() const {
    std::string s = app.screen.row_text(0);
    // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the result is an empty
    // string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  test::TestApp t;
  // Refers into t, which therefore has to be declared first.
  ctx::App& app = t.app;
};

TEST_F(HandlerTest, CallCarriesProcedureLineAndOperation) {
  HandlerCall call = handler_call(failure(rt::ErrorKind::Open, "USE"));
  EXPECT_EQ(call.name, "FAILING");
  EXPECT_EQ(call.line, g_raise_line);
  EXPECT_EQ(call.model, "USE");
  EXPECT_EQ(call.values, std::vector<std::string>{"X.MDF"});
}

TEST_F(HandlerTest, FatalKindsShutDownWithTheirCodeAndTheFailingLine) {
  struct Case {
    rt::ErrorKind kind;
    const char* code;
  } cases[] = {{rt::ErrorKind::Expression, "1"}, {rt::ErrorKind::Undefined, "2"},
               {rt::ErrorKind::Open, "4"}, {rt::ErrorKind::Database, "5"}};
  for (const Case& c : cases) {
    // Mode and colour are changed before each failure, so that the checks below can see the
    // starting ones come back.
    ctx::switch_mode(app, 4);
    app.screen.set_color("W+/R");
    EXPECT_THROW(handle_error(app, failure(c.kind)), rt::ProgramEnd);
    // The whole terminal is compared, not just row 0, so nothing else may be left on the screen.
    EXPECT_EQ(t.terminal.text(), std::string("KELVARA! Error Code ") + c.code + " " + std::to_string(g_raise_line));
    EXPECT_EQ(ctx::current_mode(app), app.g.startmode) << c.code;
    EXPECT_EQ(app.screen.color(), app.g.startcolor) << c.code;
    EXPECT_TRUE(app.screen.cursor_visible());
  }
}

TEST_F(HandlerTest, OpenOfATableHeldByAnotherIsAbandoned) {
  app.screen.say(0, 0, "untouched");
  // False gives the operation up: no message is shown and the program goes on.
  EXPECT_FALSE(handle_error(app, failure(rt::ErrorKind::Open, "USE", true)));
  EXPECT_EQ(row0(), "untouched");
  EXPECT_THROW(handle_error(app, failure(rt::ErrorKind::Open, "CREATE", true)), rt::ProgramEnd)
      << "only USE is abandoned";
  EXPECT_EQ(row0(), "KELVARA! Error Code 4 " + std::to_string(g_raise_line));
}

TEST_F(HandlerTest, MiscellaneousShowsTheDosErrorAndWaitsForAKey) {
  t.terminal.type({'k'});
  EXPECT_TRUE(handle_error(app, failure(rt::ErrorKind::Misc)));
  // The 8 is the dos_error that FAILING puts into its error.
  EXPECT_EQ(t.terminal.text(), "8");
  EXPECT_EQ(t.terminal.keys_left(), 0u);
}

TEST_F(HandlerTest, PrinterNotReadyRetriesOnYesIgnoresOtherKeys) {
  app.screen.say(0, 0, "report title");
  t.terminal.type({'x', 'q', 'y'});
  bool asked = false;
  app.keyboard.set_before_wait([&] {
    // The 17 characters of the message and 48 blanks put the question at column 65. Or-ing with
    // asked keeps a sighting from an earlier wait.
    asked = asked || row0() == "Printer Not Ready" + std::string(48, ' ') + "Retry? (Y/N)";
  });
  EXPECT_TRUE(handle_error(app, failure(rt::ErrorKind::Print)));
  EXPECT_TRUE(asked);
  EXPECT_EQ(row0(), "report title") << "row 0 is put back";
}

TEST_F(HandlerTest, PrinterNotReadyAnswerNoEndsWithCodeSix) {
  // 'Y' + 1 is Z, a neighbour of the accepted key that must be passed over; the small n then
  // counts as No.
  t.terminal.type({'Y' + 1, 'n'});
  EXPECT_THROW(handle_error(app, failure(rt::ErrorKind::Print)), rt::ProgramEnd);
  EXPECT_EQ(row0(), "KELVARA! Error Code 6 " + std::to_string(g_raise_line));
}

}  // namespace
}  // namespace kelv::errors
