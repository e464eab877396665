#pragma once
// DOS file names on the host: drive letters mapped to host folders (DriveMap), the
// current drive and directory taken from the host working directory, each component of a
// name matched to an existing entry without regard to case (an exact match first), and
// the file services of the era over them: FILE, ADIR, DISKSPACE, ERASE, RENAME, MEMOREAD,
// MEMOWRIT, GETDRIVE, GETPATH. All host I/O goes through the given io::FileSystem.
//
// Each drive's current directory is its root, except the current drive's, which is the
// working directory; the program never changes them. ".." stops at a drive's root, so a
// name never leaves its drive's folder. "NUL" (any extension, any case) is the null
// device, present in every existing directory: FILE(dir + "NUL") tests a directory.

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/error/error_callout.hpp"
#include "runtime/fs/drive_map.hpp"
#include "runtime/fs/environment.hpp"
#include "runtime/io/file_system.hpp"

namespace kelv::rt {

struct DosName;

// DOS error numbers the name services report beyond those of host failures.
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosInvalidDrive = 15;
inline constexpr int kDosNotSameDevice = 17;

struct ResolvedName {
  enum class Kind {
    Path,       // an ordinary name; host_path is where it is or would be created
    NulDevice,  // the null device; host_path is the host folder it was named in
    NoDrive,    // the drive letter has no mapping; host_path is empty
  };
  Kind kind = Kind::NoDrive;
  char drive = 0;  // the drive letter the name is on, 'A'..'Z'
  // Existing components as they are on the host, the rest (from the first one that
  // does not exist) as given.
  std::string host_path;
  // Path: the entry exists (file or directory). NulDevice: its folder exists.
  bool exists = false;
};

class DosFiles {
 public:
  // host_cwd is an absolute host path. The current drive is the one whose folder is the
  // longest prefix of it (the lowest letter on a tie). Raises ErrorKind::Misc when no
  // drive's folder holds host_cwd.
  DosFiles(DriveMap drives, std::string host_cwd, io::FileSystem& fs);
  // Drives from env's KELV_DRIVES, the process's working directory, the host's files.
  static DosFiles for_process(const Environment& env);

  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;
  DosFiles(DosFiles&&) = default;

  // GETDRIVE: the current drive letter and a colon, "C:".
  std::string current_drive() const;
  // The current drive as a DISKSPACE drive number: 1 for A, 3 for C.
  int current_drive_number() const { return current_drive_ - 'A' + 1; }
  // GETPATH: "\" at the drive's root, else the directory below it in upper case with a
  // leading and no trailing backslash, "\RADIO\DATA".
  std::string current_directory() const;
  // The host working directory the current directory stands for.
  const std::string& host_cwd() const { return cwd_; }
  // From now on the failures of host_path, erase and rename go to `callout` (see
  // ErrorCallout), placed at the program's call; without one they are raised.
  void report_to(ErrorCallout* callout) { callout_ = callout; }

  // Where a DOS name is on the host (see ResolvedName).
  ResolvedName resolve(std::string_view dos_name);
  // The host path to open a DOS name at: the null device gives "/dev/null". Raises
  // ErrorKind::Open with DOS error 15 when the drive has no mapping and 3 when the null
  // device is named in a directory that does not exist; values {dos_name}.
  // Abandoned on the handler's answer: "".
  std::string host_path(std::string_view dos_name, const char* operation = "OPEN", std::source_location where = std::source_location::current());

  // FILE: the name is an existing file (not a directory), or the null device in an
  // existing directory. A name with wildcards tells whether any file matches it.
  bool file_exists(std::string_view dos_name);
  // ADIR: the files matching a pattern such as "C:\DATA\*.MDF" (see dos_pattern.hpp),
  // names and extensions only, upper-cased, without duplicates, in ascending byte order.
  // Directories and host files whose names DOS could not hold (is_short_dos_name) are
  // left out, so every screen that shows a name has room for it. Empty when the drive has
  // no mapping or the directory does not exist.
  std::vector<std::string> list(std::string_view dos_pattern);
  // DISKSPACE: free bytes on drive n (0 the current drive, 1 A, 2 B ...). A drive with no
  // mapping, or whose folder cannot be read, has no room: 0, so every free-space check
  // of the callers reports the disk full. drive_ready() tells the two cases apart.
  std::uint64_t disk_space(int drive);
  // Drive n (0 the current drive, 1 A ...) has a mapping whose folder exists.
  bool drive_ready(int drive);

  // ERASE: removes the file. False when there was nothing to remove (no such file, a
  // directory, the null device, no drive). Raises the host's error when it refuses.
  bool erase(std::string_view dos_name, std::source_location where = std::source_location::current());
  // RENAME: gives the file `from` the name `to` (a new name is created as given). Raises
  // ErrorKind::Misc, operation "RENAME", with DOS error 2 when `from` is no file, 5 when
  // `to` exists, 15 when a drive has no mapping, 17 when the drives differ, or the host's.
  void rename(std::string_view from, std::string_view to, std::source_location where = std::source_location::current());
  // MEMOREAD: the whole file, bytes unchanged; "" when it cannot be read.
  std::string memoread(std::string_view dos_name);
  // MEMOWRIT: writes text as the whole file, through a new file renamed over the old
  // one. False when that fails (the old file is then unchanged).
  bool memowrit(std::string_view dos_name, std::string_view text);

  io::FileSystem& file_system() { return *fs_; }

 private:
  ResolvedName resolve_parsed(const DosName& name);
  const std::string* drive_folder(int drive) const;
  std::string host_join(const std::string& folder, const std::vector<std::string>& parts) const;
  // The host name of `wanted` in directory `dir`: exact, else without regard to case.
  std::string match_entry(const std::string& dir, const std::string& wanted, bool& found);

  DriveMap drives_;
  std::string cwd_;
  io::FileSystem* fs_;
  ErrorCallout* callout_ = nullptr;
  char current_drive_ = 'C';
  std::vector<std::string> cwd_parts_;  // host names below the current drive's folder
};

}  // namespace kelv::rt
