#pragma once
// Ordinary DBF readers and writers as peers of our tables: Debian's python3-dbfread and
// python3-dbf, run by Debian's own /usr/bin/python3 (where those packages install).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.hpp"

namespace kelv::test {

// Runs a Python script with `argument` as its argument (the scratch folder by default);
// returns what it printed, and fails the test when it exits with an error.
inline std::string run_python(const TempDir& scratch, const std::string& script,
                              const std::string& argument = "") {
  std::ofstream(scratch.file("peer.py"), std::ios::binary | std::ios::trunc) << script;
  const std::string out = scratch.file("peer.out");
  const std::string command = "/usr/bin/python3 " + scratch.file("peer.py") + " " +
                              (argument.empty() ? scratch.path().string() : argument) + " >" + out + " 2>&1";
  const int rc = std::system(command.c_str());
  std::ifstream in(out, std::ios::binary);
  std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(rc, 0) << printed;
  return printed;
}

}  // namespace kelv::test
