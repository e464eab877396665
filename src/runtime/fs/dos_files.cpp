/*
 * Translates DOS names into host paths and runs the file services on the result. Construction
 * settles the current drive and directory once. After that a name is split, walked part by part
 * against the host's entries, and returned as a ResolvedName, whose kind and exists flag the
 * services branch on. host_path, erase and rename work inside run_reported, which gets the
 * callout; list, disk_space, memoread and memowrit instead catch an Error from their own host
 * access and answer empty, zero or false.
 */
#include "runtime/fs/dos_files.hpp"

#include <algorithm>
#include <filesystem>

#include "runtime/error/error.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/fs/dos_pattern.hpp"

namespace kelv::rt {
namespace {

[[noreturn]] void fail(ErrorKind kind, const char* operation, const char* what,
                       std::string_view name, int dos_error) {
  raise({.kind = kind,
         .description = what,
         .operation = operation,
         .values = {std::string(name)},
         .dos_error = dos_error});
}

// DOS ignores a final "." in a name: "KELV." is the file KELV.
std::string without_final_dot(const std::string& part) {
  // A name made only of dots stays whole, and no more than one dot is removed: "A.." becomes "A.".
  if (part.size() > 1 && part.back() == '.' && part.find_first_not_of('.') != std::string::npos)
    return part.substr(0, part.size() - 1);
  return part;
}

std::vector<std::string> split_host(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The index runs one past the end so that the last part is emitted too. Empty parts are dropped:
  // "/a//b/" gives a and b.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (i > start) parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

DosFiles::DosFiles(DriveMap drives, std::string host_cwd, io::FileSystem& fs)
    : drives_(std::move(drives)), fs_(&fs) {
  if (host_cwd.empty() || host_cwd.front() != '/')
    fail(ErrorKind::Misc, "GETPATH", "working directory is not an absolute path", host_cwd, 0);
  cwd_ = normalise_host_path(host_cwd);
  std::size_t best = 0;
  bool found = false;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string* folder = drives_.folder(letter);
    if (!folder) continue;
    // The character after the prefix must be a slash, or the folder /srv/c would also claim
    // /srv/cd. Reading it is within bounds, because a longer string is all that remains once
    // equality has been ruled out.
    const bool holds = *folder == "/" || cwd_ == *folder ||
                       (cwd_.starts_with(*folder) && cwd_[folder->size()] == '/');
    // A strictly longer folder is needed to replace an earlier match: with A on /srv and B on
    // /srv/data, the directory /srv/data/x is on B, and of two equal folders the lower letter
    // stays.
    if (holds && (!found || folder->size() > best)) {
      found = true;
      best = folder->size();
      current_drive_ = letter;
    }
  }
  if (!found)
    fail(ErrorKind::Misc, "GETDRIVE", "working directory is on no drive of KELV_DRIVES", cwd_, 0);
  const std::string& folder = *drives_.folder(current_drive_);
  // With the folder /srv/c and the working directory /srv/c/radio/data, "/radio/data" is left,
  // giving the parts radio and data. A root folder has no prefix to cut.
  cwd_parts_ = split_host(std::string_view(cwd_).substr(folder == "/" ? 0 : folder.size()));
}

DosFiles DosFiles::for_process(const Environment& env) {
  DriveMap configured = DriveMap::from_environment(env);
  // The working directory comes back with symbolic links resolved; resolve the drive
  // folders the same way so that the longest-prefix test sees like with like.
  DriveMap drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string* folder = configured.folder(letter);
    if (!folder) continue;
    std::error_code ec;
    // weakly_canonical also accepts a path whose last parts do not exist. If it fails, the folder
    // is kept as configured.
    auto real = std::filesystem::weakly_canonical(*folder, ec);
    drives.set(letter, ec ? *folder : real.string());
  }
  return DosFiles(std::move(drives), std::filesystem::current_path().string(), io::host_file_system());
}

std::string DosFiles::current_drive() const { return std::string{current_drive_, ':'}; }

std::string DosFiles::current_directory() const {
  std::string out;
  for (const auto& part : cwd_parts_) (out += '\\') += dos_upper(part);
  return out.empty() ? "\\" : out;
}

std::string DosFiles::host_join(const std::string& folder,
                                const std::vector<std::string>& parts) const {
  // The root folder contributes nothing here, since each part brings its own slash; otherwise the
  // path would start with two.
  std::string out = folder == "/" ? "" : folder;
  for (const auto& part : parts) (out += '/') += part;
  return out.empty() ? "/" : out;
}

std::string DosFiles::match_entry(const std::string& dir, const std::string& wanted, bool& found) {
  found = true;
  // An exact hit saves listing the directory and wins over entries that differ only in case.
  if (fs_->exists(host_join(dir, {wanted}))) return wanted;
  const std::string* best = nullptr;
  std::vector<io::DirEntry> entries;
  try {
    entries = fs_->list(dir);
  } catch (const Error&) {
    // An unreadable or missing directory holds nothing we can match.
  }
  // Among several entries that differ only in case the lowest in byte order is taken, so the
  // choice does not depend on the listing order: "data" finds DATA before Data.
  for (const auto& entry : entries)
    if (dos_same_name(entry.name, wanted) && (!best || entry.name < *best)) best = &entry.name;
  if (best) return *best;
  found = false;
  return wanted;
}

ResolvedName DosFiles::resolve_parsed(const DosName& name) {
  ResolvedName out;
  out.drive = name.drive ? name.drive : current_drive_;
  const std::string* folder = drives_.folder(out.drive);
  // kind is still NoDrive here, its default, and host_path is empty.
  if (!folder) return out;

  std::vector<std::string> walk = name.parts;
  // The device name is taken off the walk, so what gets resolved and tested is the folder it was
  // named in.
  const bool nul = !walk.empty() && is_nul_device(walk.back());
  if (nul) walk.pop_back();

  std::vector<std::string> parts;
  // Only a relative name on the current drive starts at the working directory; "D:X" starts at the
  // root of D when the current drive is C.
  if (!name.from_root && out.drive == current_drive_) parts = cwd_parts_;
  std::size_t missing_from = std::string::npos;  // index of the first part not on the host
  for (const auto& part : walk) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      // Once ".." has removed the missing part, matching against the host resumes. For
      // "A\NOPE\..\B" with A present, started at the root, missing_from is 1; the pop leaves one
      // part, the mark is cleared and B is looked up again.
      if (parts.size() <= missing_from) missing_from = std::string::npos;
      continue;
    }
    const std::string wanted = without_final_dot(part);
    // Nothing can exist below a missing part, so the rest is taken as given without asking the
    // host.
    if (missing_from != std::string::npos) {
      parts.push_back(wanted);
      continue;
    }
    bool found = false;
    parts.push_back(match_entry(host_join(*folder, parts), wanted, found));
    if (!found) missing_from = parts.size() - 1;
  }

  out.host_path = host_join(*folder, parts);
  if (nul) {
    out.kind = ResolvedName::Kind::NulDevice;
    out.exists = missing_from == std::string::npos && fs_->is_directory(out.host_path);
  } else {
    out.kind = ResolvedName::Kind::Path;
    // With no parts left the name is the drive's root, which the walk never looked up, so the
    // folder itself is tested.
    out.exists = missing_from == std::string::npos && (!parts.empty() || fs_->is_directory(out.host_path));
  }
  return out;
}

ResolvedName DosFiles::resolve(std::string_view dos_name) {
  return resolve_parsed(parse_dos_name(dos_name));
}

std::string DosFiles::host_path(std::string_view dos_name, const char* operation, std::source_location where) {
  std::string path;
  // path is assigned only after the checks have passed, so it is still empty if run_reported
  // returns after a failure.
  run_reported(callout_, where, [&] {
    ResolvedName r = resolve(dos_name);
    switch (r.kind) {
      case ResolvedName::Kind::NoDrive:
        fail(ErrorKind::Open, operation, "drive not ready", dos_name, kDosInvalidDrive);
      case ResolvedName::Kind::NulDevice:
        if (!r.exists) fail(ErrorKind::Open, operation, "path not found", dos_name, kDosPathNotFound);
        path = "/dev/null";
        return;
      case ResolvedName::Kind::Path:
        path = r.host_path;
        return;
    }
  });
  return path;
}

bool DosFiles::file_exists(std::string_view dos_name) {
  DosName name = parse_dos_name(dos_name);
  // A wildcard in the last part makes this a search; list already leaves directories out.
  if (!name.parts.empty() && has_wildcards(name.parts.back())) return !list(dos_name).empty();
  ResolvedName r = resolve_parsed(name);
  switch (r.kind) {
    case ResolvedName::Kind::NoDrive: return false;
    case ResolvedName::Kind::NulDevice: return r.exists;
    case ResolvedName::Kind::Path: return r.exists && !fs_->is_directory(r.host_path);
  }
  return false;
}

std::vector<std::string> DosFiles::list(std::string_view dos_pattern) {
  DosName name = parse_dos_name(dos_pattern);
  // "C:" and "C:\DATA\" carry no pattern in the last place, so nothing matches.
  if (name.parts.empty() || name.ends_with_separator) return {};
  const std::string pattern = name.parts.back();
  name.parts.pop_back();
  // With the pattern removed, the remaining parts name the directory; a bare "*.MDF" leaves none
  // and so means the current directory.
  ResolvedName dir = resolve_parsed(name);
  if (dir.kind != ResolvedName::Kind::Path || !dir.exists) return {};

  std::vector<std::string> names;
  try {
    for (const auto& entry : fs_->list(dir.host_path))
      if (!entry.is_directory && is_short_dos_name(entry.name) && dos_pattern_matches(pattern, entry.name))
        names.push_back(dos_upper(entry.name));
  } catch (const Error&) {
    return {};
  }
  // Host files a.txt and A.TXT both become A.TXT. unique removes only neighbours, so the sort must
  // come first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

const std::string* DosFiles::drive_folder(int drive) const {
  if (drive == 0) return drives_.folder(current_drive_);
  if (drive < 1 || drive > 26) return nullptr;
  // Drive 3 gives 'A' + 3 - 1, which is 'C'.
  return drives_.folder(static_cast<char>('A' + drive - 1));
}

std::uint64_t DosFiles::disk_space(int drive) {
  const std::string* folder = drive_folder(drive);
  if (!folder) return 0;
  try {
    return fs_->free_space(*folder);
  } catch (const Error&) {
    return 0;
  }
}

bool DosFiles::drive_ready(int drive) {
  const std::string* folder = drive_folder(drive);
  return folder && fs_->is_directory(*folder);
}

bool DosFiles::erase(std::string_view dos_name, std::source_location where) {
  bool erased = false;
  // The inner lambda's early returns mean there was nothing to remove. An error from remove skips
  // the assignment, so erased stays false.
  run_reported(callout_, where, [&] { erased = [&] {
    ResolvedName r = resolve(dos_name);
    if (r.kind != ResolvedName::Kind::Path || !r.exists || fs_->is_directory(r.host_path)) return false;
    fs_->remove(r.host_path);
    return true;
  }(); });
  return erased;
}

void DosFiles::rename(std::string_view from, std::string_view to, std::source_location where) {
  run_reported(callout_, where, [&] {
    ResolvedName source = resolve(from);
    ResolvedName target = resolve(to);
    // Drives are checked before files, so an unmapped drive is reported as such and not as a
    // missing file.
    if (source.kind == ResolvedName::Kind::NoDrive)
      fail(ErrorKind::Misc, "RENAME", "drive not ready", from, kDosInvalidDrive);
    if (target.kind == ResolvedName::Kind::NoDrive)
      fail(ErrorKind::Misc, "RENAME", "drive not ready", to, kDosInvalidDrive);
    if (source.drive != target.drive)
      fail(ErrorKind::Misc, "RENAME", "not the same drive", to, kDosNotSameDevice);
    if (source.kind != ResolvedName::Kind::Path || !source.exists ||
        fs_->is_directory(source.host_path))
      fail(ErrorKind::Misc, "RENAME", "file not found", from, 2);
    // The target was matched without regard to case, so a new name that differs from an existing
    // entry only in case is refused too. The null device also ends here.
    if (target.kind != ResolvedName::Kind::Path || target.exists)
      fail(ErrorKind::Misc, "RENAME", "file exists", to, kDosAccessDenied);
    fs_->rename(source.host_path, target.host_path);
  });
}

std::string DosFiles::memoread(std::string_view dos_name) {
  ResolvedName r = resolve(dos_name);
  if (r.kind != ResolvedName::Kind::Path || !r.exists) return {};
  try {
    if (fs_->is_directory(r.host_path)) return {};
    return io::read_all(*fs_, r.host_path);
  } catch (const Error&) {
    return {};
  }
}

bool DosFiles::memowrit(std::string_view dos_name, std::string_view text) {
  ResolvedName r = resolve(dos_name);
  if (r.kind == ResolvedName::Kind::NoDrive) return false;
  // Text written to the null device is dropped, and the call succeeds when the folder exists.
  if (r.kind == ResolvedName::Kind::NulDevice) return r.exists;
  try {
    if (r.exists && fs_->is_directory(r.host_path)) return false;
    // For an existing file host_path has the host's own spelling, so that file is replaced and no
    // second one appears in another case.
    io::write_all_replacing(*fs_, r.host_path, std::string(text));
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace kelv::rt
