// KELV_DRIVES texts and DOS names: the input is a drive list, a newline, then names, one
// a line, each resolved through that list onto a scratch folder (nothing is written).
// A bad list or name may raise rt::Error; a name that resolves has an absolute host path.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/error/error.hpp"
#include "runtime/fs/dos_files.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/fs/dos_pattern.hpp"
#include "runtime/fs/drive_map.hpp"
#include "runtime/io/file_system.hpp"

using namespace kelv::rt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string root = "/tmp/kelv-fuzz-drives-" + std::to_string(getpid());
  static const bool made = (io::host_file_system().exists(root) || (io::host_file_system().make_directory(root), true));
  (void)made;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view list = input.substr(0, newline);
  std::string_view names = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  DriveMap drives;
  try {
    drives = DriveMap::parse(list);
  } catch (const Error&) {
  }
  // Whatever the list says, C stands for the scratch folder, so names resolve somewhere real.
  drives.set('C', root);
  DosFiles files(drives, root, io::host_file_system());
  while (!names.empty()) {
    const std::size_t end = names.find('\n');
    const std::string_view name = names.substr(0, end);
    names = end == std::string_view::npos ? std::string_view() : names.substr(end + 1);
    try {
      parse_dos_name(name);
      dos_upper(name);
      if (has_wildcards(name)) dos_pattern_matches(name, "KELV.MDF");
      const ResolvedName r = files.resolve(name);
      if (r.kind == ResolvedName::Kind::Path && (r.host_path.empty() || r.host_path.front() != '/')) std::abort();
      files.file_exists(name);
    } catch (const Error&) {
    }
  }
  return 0;
}
