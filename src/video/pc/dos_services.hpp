#pragma once
// What the emulated PC's DOS (interrupt 21h) answers from: where DOS stands and the files
// it opens. In the program that is the run time's DOS file layer (dos_files_services).

#include <memory>
#include <optional>
#include <string>

#include "runtime/fs/dos_files.hpp"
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

// DOS over the run time's DOS file layer: its current drive and directory, its names.
// files must outlive the result.
std::unique_ptr<DosServices> dos_files_services(rt::DosFiles& files);

}  // namespace kelv::video::pc
