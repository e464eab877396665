#pragma once
// What the emulated PC's DOS (interrupt 21h) answers from: where DOS stands and the files
// it opens. The DOS file layer of the run time takes this role in the program; until then
// the host's working directory serves (host_dos_services).

#include <memory>
#include <optional>
#include <string>

#include "runtime/io/file_system.hpp"

namespace kelv::video::pc {

class DosServices {
 public:
  virtual ~DosServices() = default;

  // The current drive: 0 for A, 1 for B, 2 for C ...
  virtual int current_drive() = 0;
  // The current directory of the default drive as DOS writes it: no drive, no leading or
  // trailing backslash, "" for the root (e.g. "RADIO\DATA"); nothing when DOS fails.
  virtual std::optional<std::string> current_directory() = 0;
  // Opens a DOS file name (relative names from the current drive and directory) for
  // reading; nullptr when DOS cannot open it.
  virtual std::unique_ptr<rt::io::File> open_for_reading(const std::string& dos_name) = 0;
};

// DOS over the host: drive C is the host's "/", the current directory is the host's
// working directory, all file access goes through fs.
std::unique_ptr<DosServices> host_dos_services(rt::io::FileSystem& fs);

}  // namespace kelv::video::pc
