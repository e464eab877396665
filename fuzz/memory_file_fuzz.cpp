// The memory-file reader on arbitrary bytes: it either raises rt::Error or gives
// variables that write back and read back unchanged.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/error/error.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/memvar/memory_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelv::rt;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<memvar::Variable> vars;
  try {
    vars = memvar::decode(bytes);
  } catch (const Error&) {
    return 0;
  }
  for (auto& var : vars) var.name = dos_upper(var.name);  // names are written upper-cased
  if (memvar::decode(memvar::encode(vars)) != vars) std::abort();
  return 0;
}
