// The variable resolver: public variables over their members, private frames, memory
// variables, and filters that read them while a work area moves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "runtime/error/error.hpp"
#include "runtime/expr/expression.hpp"
#include "runtime/value/trim.hpp"
#include "support/test_app.hpp"

namespace kelv::ctx {
namespace {

using rt::Value;

// The name an Undefined error of `run` reports; what happened instead otherwise.
std::string undefined_name(const std::function<void()>& run) {
  try {
    run();
  } catch (const rt::Error& e) {
    // Another kind of error is returned as text rather than thrown on, so a failing comparison
    // shows what really happened.
    if (e.kind() != rt::ErrorKind::Undefined) return std::string("a ") + rt::to_string(e.kind()) + " error";
    EXPECT_EQ(e.info().description, "variable not found");
    return e.info().values.empty() ? "no name" : e.info().values[0];
  }
  return "no error";
}

// An error of another kind counts as false, just as no error does.
bool raises_expression_error(const std::function<void()>& run) {
  try {
    run();
  } catch (const rt::Error& e) {
    return e.kind() == rt::ErrorKind::Expression;
  }
  return false;
}

// Works on a table with records A, B, C and D, so the string of names that pass a filter tells
// exactly which records it let through.
class VariablesTest : public ::testing::Test {
 protected:
  VariablesTest() {
    area.create(rt::io::host_file_system(), t.file("NAMES.DBF"), {{"NAME", rt::FieldType::Character, 8, 0}});
    for (const char* name : {"A", "B", "C", "D"}) {
      area.append_blank();
      area.replace(0, name);
    }
  }

  // The names of the records the cursor meets, first to last.
  std::string passing() {
    std::string names;
    // The filter is applied by the cursor moves themselves. The names are stored in eight
    // characters, so the blank fill is cut before joining them.
    for (area.go_top(); !area.eof(); area.skip()) names += rt::rtrim(area.text(0));
    return names;
  }
  // The same, after enough passes under unchanged values that the filter's bitmap answers.
  std::string settled() {
    const std::string first = passing();
    // Each repeat is compared with the first pass, so an answer from the bitmap that differs from
    // the evaluated one is caught.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(passing(), first) << "pass " << i;
    return first;
  }
  // The value the expression `text` gives now, as a procedure would see it.
  Value evaluate(const std::string& text) {
    rt::expr::Expression e = rt::expr::Expression::parse(text, app.vars);
    const rt::expr::Value v = e.evaluate();
    switch (v.type) {
      // The text is copied into a string of its own, so the result does not depend on the
      // expression, which ends with this function.
      case rt::expr::Type::Text: return Value::text(std::string(v.text));
      case rt::expr::Type::Number: return Value::number(v.number);
      case rt::expr::Type::Logical: break;
    }
    return Value::logical(v.logical);
  }

  test::TestApp t;
  App& app = t.app;
  rt::WorkArea& area = app.areas.area('A');
};

// Names are found in any mix of case. S_INDEX6 is element 5, as the names count from 1, and a
// drive number that is not set reads as empty text instead of being undefined.
TEST_F(VariablesTest, PublicVariablesReadTheirMembersNow) {
  struct Case {
    const char* name;
    std::function<void(App&)> set;
    Value expected;
  };
  const Case cases[] = {
      {"Group_Open", [](App& a) { a.g.group_open = "FIRE"; }, Value::text("FIRE")},
      {"s_index6", [](App& a) { a.g.s_index[5] = "KELVF.IDX"; }, Value::text("KELVF.IDX")},
      {"DRIVENUM", [](App& a) { a.g.drivenum = 3; }, Value::number(3)},
      {"drivenum", [](App& a) { a.g.drivenum.reset(); }, Value::text("")},
      {"STARTMODE", [](App& a) { a.g.startmode = 7; }, Value::number(7)},
      {"incolor", [](App& a) { a.g.incolor = true; }, Value::logical(true)},
      {"VALUE", [](App& a) { a.ui.set_value(4); }, Value::number(4)},
  };
  for (const Case& c : cases) {
    c.set(app);
    // The expression, the direct read and the type query must agree, as procedures use all three.
    EXPECT_EQ(evaluate(c.name), c.expected) << c.name;
    EXPECT_EQ(app.vars.get(c.name), c.expected) << c.name;
    EXPECT_EQ(app.vars.type(c.name), c.expected.type()) << c.name;
  }
}

TEST_F(VariablesTest, AssignmentsByNameKeepTheTypesOfTheVariablesBehind) {
  std::string field_srch;
  double count = 0;
  // The frame keeps pointers to these locals, so they must be declared before it and thus outlive
  // it.
  const PrivateFrame frame(app.vars, {{"field_srch", &field_srch}, {"COUNT", &count}});
  struct Case {
    const char* name;
    Value value;
    bool taken;
  };
  // The rows build on each other. DRIVENUM takes 4, refuses C and keeps 4, then takes the empty
  // text, which clears the number. The other variables accept just their own type.
  const Case cases[] = {
      {"FIELD_SRCH", Value::text("154"), true},   {"count", Value::number(2.5), true},
      {"count", Value::text("2"), false},         {"GROUP_OPEN", Value::number(1), false},
      {"DRIVENUM", Value::number(4), true},       {"DRIVENUM", Value::text("C"), false},
      {"DRIVENUM", Value::text(""), true},        {"STARTMODE", Value::number(7), true},
      {"VALUE", Value::number(3), true},          {"incolor", Value::text("T"), false},
      {"INCOLOR", Value::logical(true), true},
  };
  for (const Case& c : cases) {
    // Read before the attempt, because a refused assignment must leave the old value in place.
    const Value before = app.vars.get(c.name);
    const bool refused = raises_expression_error([&] { app.vars.assign(c.name, c.value); });
    EXPECT_EQ(refused, !c.taken) << c.name;
    EXPECT_EQ(app.vars.get(c.name), c.taken ? c.value : before) << c.name;
  }
  EXPECT_EQ(field_srch, "154") << "a called procedure assigns its caller's private";
  EXPECT_EQ(count, 2.5);
  EXPECT_EQ(app.g.drivenum, std::nullopt);
  EXPECT_EQ(app.g.startmode, 7);
  EXPECT_EQ(app.ui.value(), 3);
  // Assigning does not create a variable; an unknown name is an error that reports it in upper
  // case.
  EXPECT_EQ(undefined_name([&] { app.vars.assign("nosuch", Value::number(1)); }), "NOSUCH");
}

TEST_F(VariablesTest, AFilterReadsTheNewestBindingOfItsNameAtEveryPass) {
  app.g.group_open = "A";
  // The filter keeps the name and not the value, so each later step changes the result without
  // setting the filter again.
  area.set_filter_text("name = group_open", &app.vars);
  EXPECT_EQ(settled(), "A");
  {
    std::string outer = "B";
    const PrivateFrame caller(app.vars, {{"GROUP_OPEN", &outer}});
    EXPECT_EQ(settled(), "B") << "a private shadows the public";
    // The local is changed directly, with no call that could tell the resolver, so the filter has
    // to notice the new value by itself.
    outer = "C";
    EXPECT_EQ(settled(), "C") << "the bitmap of B is not reused";
    {
      std::string inner = "D";
      const PrivateFrame called(app.vars, {{"group_open", &inner}});
      EXPECT_EQ(settled(), "D") << "the newest frame shadows an older one";
    }
    EXPECT_EQ(settled(), "C") << "the older frame shows again";
  }
  EXPECT_EQ(settled(), "A");
  app.g.group_open = "B";
  // A single pass is checked here: the very first one after the change must already be right,
  // although the bitmap for A has settled.
  EXPECT_EQ(passing(), "B");
}

TEST_F(VariablesTest, AFilterOnAPrivateVariableWorksOnlyWhileItsFrameLives) {
  // Setting a filter with an unknown name succeeds; the error comes when the cursor moves.
  area.set_filter_text("name = field_srch", &app.vars);
  EXPECT_EQ(undefined_name([&] { area.go_top(); }), "FIELD_SRCH");
  // Two runs of the same procedure: the second frame likely takes the first one's place.
  const auto search = [&](const std::string& typed) {
    std::string field_srch = typed;
    const PrivateFrame frame(app.vars, {{"FIELD_SRCH", &field_srch}});
    // The passes finish before the frame and its string end. If the second string lies at the
    // address of the first, a bitmap remembered by address alone would answer C where D is wanted.
    return settled();
  };
  EXPECT_EQ(search("C"), "C");
  EXPECT_EQ(undefined_name([&] { area.go_top(); }), "FIELD_SRCH") << "the frame is gone";
  EXPECT_EQ(search("D"), "D");
  // Moving backwards evaluates the filter as well, so it must fail in the same way.
  EXPECT_EQ(undefined_name([&] { area.skip(-1); }), "FIELD_SRCH");
  EXPECT_EQ(app.vars.type("field_srch"), rt::ValueType::Undefined);
}

TEST_F(VariablesTest, MemoryVariablesAreDeclaredRetypedAndErased) {
  area.set_filter_text("name = agency", &app.vars);
  EXPECT_EQ(undefined_name([&] { area.go_top(); }), "AGENCY");
  app.vars.declare("agency", Value::text("B"));
  EXPECT_EQ(settled(), "B");
  app.vars.declare("AGENCY", Value::text("C"));
  EXPECT_EQ(settled(), "C") << "declared again, it takes the new value";
  // Declaring an existing name replaces its type along with its value.
  app.vars.declare("Agency", Value::number(2));
  EXPECT_EQ(app.vars.type("AGENCY"), rt::ValueType::Numeric);
  EXPECT_TRUE(raises_expression_error([&] { area.go_top(); })) << "a text field against a number";
  // The variable is numeric at this point, and yet text is accepted: memory variables have no
  // fixed type, unlike the public and private ones above.
  app.vars.assign("agency", Value::text("D"));
  EXPECT_EQ(passing(), "D");

  app.vars.declare("STAMP", Value::date(rt::Date::from_calendar({2024, 1, 31})));
  EXPECT_EQ(evaluate("stamp"), Value::text("20240131")) << "a date reads as a D field stores it";
  // An empty date reads as eight blanks, the same width as a filled one, so comparisons with a
  // stored date keep working.
  app.vars.declare("STAMP", Value::date(rt::Date()));
  EXPECT_EQ(evaluate("stamp"), Value::text("        "));
  // A declaration without a value is refused and must not leave a half-made name behind.
  EXPECT_TRUE(raises_expression_error([&] { app.vars.declare("NONE", Value()); }));
  EXPECT_EQ(app.vars.type("NONE"), rt::ValueType::Undefined);

  // Declaring a name that is already public raises no error but leaves the public value as it was.
  app.vars.declare("GROUP_OPEN", Value::text("memory"));
  EXPECT_EQ(app.vars.get("GROUP_OPEN"), Value::text("")) << "the public comes before the memory variable";

  app.vars.erase("agency");
  EXPECT_EQ(undefined_name([&] { area.go_top(); }), "AGENCY");
  EXPECT_EQ(app.vars.type("AGENCY"), rt::ValueType::Undefined);
}

// Owning pointers are used because plain locals could not end in the wrong order.
TEST_F(VariablesTest, FramesEndInTheReverseOrderOfTheirStart) {
  std::string a, b;
  auto older = std::make_unique<PrivateFrame>(app.vars, std::initializer_list<PrivateFrame::Name>{{"A", &a}});
  auto newer = std::make_unique<PrivateFrame>(app.vars, std::initializer_list<PrivateFrame::Name>{{"B", &b}});
  // The check fires in debug builds; in others the statement simply runs without a death being
  // expected. In a debug build the death happens in a child process, so here both frames live on
  // and end newest first.
  EXPECT_DEBUG_DEATH(older.reset(), "reverse order");
}

}  // namespace
}  // namespace kelv::ctx
