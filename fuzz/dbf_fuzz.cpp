// Fuzz target for the table reader: outside bytes as a .DBF with its .DBT. The input's
// first two bytes give the length of the table part; the rest is the memo file. Opens
// the table, walks every record both ways and reads every field and memo: anything but
// a typed error is a bug.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/error/error.hpp"
#include "runtime/table/work_area.hpp"

namespace {

const std::string& scratch() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/kelv-fuzz-dbf-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    return std::string(pattern);
  }();
  return dir;
}

void put(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t table_size = data[0] | data[1] << 8;
  data += 2;
  size -= 2;
  if (table_size > size) table_size = size;
  const std::string table = scratch() + "/T.DBF";
  put(table, data, table_size);
  put(scratch() + "/T.DBT", data + table_size, size - table_size);
  using namespace kelv::rt;
  try {
    WorkArea area('A');
    area.open(io::host_file_system(), table, false);
    for (area.go_top(); !area.eof(); area.skip())
      for (std::size_t i = 0; i < area.field_count(); ++i) {
        try {
          area.text(i);
        } catch (const Error&) {
        }
      }
    for (area.go_bottom(); !area.bof(); area.skip(-1)) area.deleted();
  } catch (const Error&) {
  }
  return 0;
}
