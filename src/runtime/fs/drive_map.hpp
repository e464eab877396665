#pragma once
// Which host folder stands for each DOS drive letter. Set from KELV_DRIVES, a list of
// LETTER=FOLDER entries separated by ";" (for example "C=/;D=/srv/radio;A=/media/floppy");
// without it, drive C is the host root.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/fs/environment.hpp"

namespace kelv::rt {

class DriveMap {
 public:
  // No drive mapped.
  DriveMap() = default;
  // Parses a KELV_DRIVES text. Letters in either case; folders must be absolute host
  // paths and are normalised (no trailing "/", no "." or ".." parts). A later entry for
  // the same letter wins; empty entries are skipped. Raises ErrorKind::Misc for an entry
  // that is not LETTER=/FOLDER.
  static DriveMap parse(std::string_view text);
  // From env's KELV_DRIVES, or "C=/" when it is unset or blank.
  static DriveMap from_environment(const Environment& env);

  // Maps the letter (either case) to the absolute host folder, normalised as parse() does.
  void set(char letter, std::string_view host_folder);
  // The host folder of the drive letter (either case), or nullptr when it has no mapping.
  const std::string* folder(char letter) const;

 private:
  std::array<std::optional<std::string>, 26> folders_;
};

// An absolute host path with doubled "/", "." and ".." parts and any trailing "/" removed
// ("/" stays "/"); ".." at the root stays at the root.
std::string normalise_host_path(std::string_view path);

}  // namespace kelv::rt
