/*
 * Exercises the parsing of DOS names and drive maps and the lookup of environment variables. Names
 * and maps are worked out from text alone, without touching the disk. A map can also come from an
 * environment, which supplies a default when none is set.
 */
#include <gtest/gtest.h>

#include "runtime/error/error.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/fs/drive_map.hpp"
#include "runtime/fs/environment.hpp"

namespace kelv::rt {
namespace {

TEST(DosName, SplitsDriveRootAndComponents) {
  struct Case {
    const char* text;
    char drive;
    bool from_root;
    std::vector<std::string> parts;
  };
  // The drive letter is raised to upper case while the parts keep their spelling, and 0 means that
  // no drive was named. A digit is no drive letter, so 1:X stays one component.
  const Case cases[] = {
      {"C:\\RADIO\\KELV.MDF", 'C', true, {"RADIO", "KELV.MDF"}},
      {"d:data\\x", 'D', false, {"data", "x"}},
      {"\\RADIO\\X", 0, true, {"RADIO", "X"}},
      {"..\\X", 0, false, {"..", "X"}},
      {" KELV.MDF ", 0, false, {"KELV.MDF"}},
      {"C:/a//b/", 'C', true, {"a", "b"}},
      {"E:", 'E', false, {}},
      {"1:X", 0, false, {"1:X"}},
      {"   ", 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DosName n = parse_dos_name(c.text);
    EXPECT_EQ(n.drive, c.drive);
    EXPECT_EQ(n.from_root, c.from_root);
    EXPECT_EQ(n.parts, c.parts);
  }
}

TEST(DriveMap, ParsesKelvDrives) {
  // Blanks, empty entries, doubled slashes and a trailing slash are dropped; the root itself keeps
  // its slash.
  DriveMap map = DriveMap::parse(" C=/ ; d=/srv/radio/ ;A=/media//floppy;;");
  ASSERT_NE(map.folder('c'), nullptr);
  EXPECT_EQ(*map.folder('C'), "/");
  EXPECT_EQ(*map.folder('D'), "/srv/radio");
  EXPECT_EQ(*map.folder('a'), "/media/floppy");
  EXPECT_EQ(map.folder('B'), nullptr);
  EXPECT_EQ(map.folder('1'), nullptr);

  for (const char* bad : {"C", "C=", "C=relative", "1=/x", "CD=/x", "C:/x"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(DriveMap::parse(bad), Error);
  }
}

TEST(DriveMap, DefaultsToTheHostRootAsDriveC) {
  Environment env;
  EXPECT_EQ(*DriveMap::from_environment(env).folder('C'), "/");
  // A value of blanks counts as not set.
  env.set("KELV_DRIVES", "  ");
  EXPECT_EQ(*DriveMap::from_environment(env).folder('C'), "/");
  env.set("KELV_DRIVES", "D=/srv");
  // Once drives are given, C is no longer added on its own.
  EXPECT_EQ(DriveMap::from_environment(env).folder('C'), nullptr);
  EXPECT_EQ(*DriveMap::from_environment(env).folder('D'), "/srv");
}

TEST(Environment, GeteFindsExactNamesFirstThenAnyCase) {
  Environment env;
  env.set("COMSPEC", "/bin/sh");
  // Both spellings are stored, so a lookup that ignored case from the start could return the wrong
  // one.
  env.set("Path", "mixed");
  env.set("PATH", "upper");
  EXPECT_EQ(env.get("COMSPEC"), "/bin/sh");
  EXPECT_EQ(env.get("comspec"), "/bin/sh");
  EXPECT_EQ(env.get("Path"), "mixed");
  EXPECT_EQ(env.get("PATH"), "upper");
  EXPECT_EQ(env.get("NOSUCH"), "");
  EXPECT_FALSE(env.has("NOSUCH"));
}

TEST(Environment, OfProcessSeesTheProcessEnvironment) {
  ::setenv("KELV_TEST_GETE", "value=with=equals", 1);
  // The name ends at the first equals sign, and later ones belong to the value.
  EXPECT_EQ(Environment::of_process().get("KELV_TEST_GETE"), "value=with=equals");
  ::unsetenv("KELV_TEST_GETE");
}

}  // namespace
}  // namespace kelv::rt
