// Fuzz target for the sequential text reader: reads every line of the input with a few
// column limits and checks that no field passes its limit.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/delimited/delimited_reader.hpp"
#include "runtime/error/error.hpp"

namespace {

const std::string& scratch_file() {
  static const std::string path = [] {
    char pattern[] = "/tmp/kelv-fuzz-seq-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    return std::string(pattern) + "/IN.TXT";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(scratch_file(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  using namespace kelv::rt;
  for (auto [columns, width] : {std::pair<std::size_t, std::size_t>{8, 50}, {1, 1}, {99, 254}}) {
    auto file = io::host_file_system().open(scratch_file(), io::OpenMode::Read);
    DelimitedReader reader(*file, columns, width);
    std::vector<std::string> fields;
    std::size_t lines = 0;
    while (reader.next(fields)) {
      if (fields.size() > columns || ++lines > size + 1) std::abort();
      for (const std::string& f : fields)
        if (f.size() > width) std::abort();
    }
  }
  return 0;
}
