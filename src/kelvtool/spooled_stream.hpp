#pragma once
// Standard input or output through a temporary file, for the commands that need a file
// they can read twice or replace whole ("-" as the text file of import and export).

#include <string>

namespace kelv::tool {

class SpooledStream {
 public:
  // A new empty file in the temporary folder; removed with this object.
  SpooledStream();
  ~SpooledStream();
  SpooledStream(const SpooledStream&) = delete;
  SpooledStream& operator=(const SpooledStream&) = delete;

  const std::string& path() const { return path_; }
  // Fills the file from standard input, to its end.
  void take_standard_input();
  // Writes the file to standard output.
  void give_standard_output();

 private:
  std::string path_;
};

}  // namespace kelv::tool
