// The settings file as start-up reads it: a memory file whose VAR1 is a drive number (or
// a text for none) and whose VAR2 ... VAR12 are the drive, path, table and index names
// and the names in use. Each value is taken as start-up takes it and the names are
// resolved as DOS names onto a scratch folder (nothing is written). Failures may raise
// rt::Error only.

#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/error/error.hpp"
#include "runtime/fs/dos_files.hpp"
#include "runtime/fs/drive_map.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/memvar/memory_file.hpp"

using namespace kelv::rt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string root = "/tmp/kelv-fuzz-settings-" + std::to_string(getpid());
  static const bool made = (io::host_file_system().exists(root) || (io::host_file_system().make_directory(root), true));
  (void)made;
  std::vector<memvar::Variable> vars;
  try {
    vars = memvar::decode(std::string_view(reinterpret_cast<const char*>(data), size), "KELV35.CFG");
  } catch (const Error&) {
    return 0;
  }
  DriveMap drives;
  drives.set('C', root);
  DosFiles files(drives, root, io::host_file_system());
  std::string drive, path;
  for (const memvar::Variable& v : vars) {
    try {
      if (v.name == "VAR1") {
        if (v.value.type() != ValueType::Character) v.value.as_number();
        continue;
      }
      const std::string text = v.value.as_text();
      if (v.name == "VAR2") drive = text;
      else if (v.name == "VAR3") path = text;
      files.resolve(drive + path + text);
      files.resolve(text);
      files.file_exists(drive + path + text);
    } catch (const Error&) {
    }
  }
  return 0;
}
