/*
 * Checks what CODEHELP concludes from the files in the start folder: the flags for the code and
 * help tables, whether area B is opened, and whether F1 stays bound. Each test lays out the files
 * and binds F1 before the call, since a key that was not bound before could not show an unbinding.
 * Area A must be selected afterwards in both cases.
 */
#include <fstream>

#include "data/data.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "support/test_app.hpp"

#include <gtest/gtest.h>

namespace kelv::test {
namespace {

class CodeHelp : public ::testing::Test {
 protected:
  void help_table() {
    rt::WorkArea area('D');
    area.create(rt::io::host_file_system(), t.file("HELP.DAT"), {{"HELP_TYPE", rt::FieldType::Character, 10, 0}});
    // The memo file belongs to the table: without it HELP.DAT alone does not count as help.
    std::ofstream(t.file("HELP.DBT"), std::ios::binary) << std::string(512, '\0');
  }
  TestApp t;
  ctx::App& app = t.app;
};

TEST_F(CodeHelp, NotesTheCodeTableAndOpensTheHelpTableInAreaB) {
  std::ofstream(t.file("KELV35.001")) << "codes";
  help_table();
  app.keyboard.bind(rt::key::kF1, [](const rt::HotKeyCall&) {});
  data::CODEHELP(app);
  EXPECT_TRUE(app.g.c_found);
  EXPECT_TRUE(app.g.help_found);
  EXPECT_TRUE(app.areas.area('B').is_open());
  EXPECT_TRUE(app.keyboard.is_bound(rt::key::kF1));
  EXPECT_EQ(app.areas.selected(), 'A');
}

TEST_F(CodeHelp, WithoutBothHelpFilesHelpIsNeverOffered) {
  help_table();
  std::filesystem::remove(t.file("HELP.DBT"));
  app.keyboard.bind(rt::key::kF1, [](const rt::HotKeyCall&) {});
  data::CODEHELP(app);
  EXPECT_FALSE(app.g.c_found);
  EXPECT_FALSE(app.g.help_found);
  EXPECT_FALSE(app.areas.area('B').is_open());
  EXPECT_FALSE(app.keyboard.is_bound(rt::key::kF1));
  EXPECT_EQ(app.areas.selected(), 'A');
}

}  // namespace
}  // namespace kelv::test
