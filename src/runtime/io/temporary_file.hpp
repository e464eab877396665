#pragma once
// Temporary files: a new file is written under its target's name plus one suffix and
// renamed into place when complete. Its writer holds it locked (File::try_lock) from its
// creation until the rename, so one that no live process holds, and that nobody wrote to
// for a while, is a leftover of a writer that was killed, and may go.

#include <functional>
#include <memory>
#include <string>

#include "runtime/io/file_system.hpp"

namespace kelv::rt::io {

inline constexpr const char* kTemporarySuffix = ".$$$";

// The temporary of target: target with the suffix.
std::string temporary_name(const std::string& target);
// Whether a path's name ends in the suffix.
bool is_temporary_name(const std::string& path);
// path without the suffix, as often as it ends in it (a leftover of an older writer may
// carry it twice).
std::string without_temporary_suffix(std::string path);

// Creates (or empties) the temporary at path, open for writing and locked by this writer.
// An Open error, held elsewhere, when another writer holds it.
std::unique_ptr<File> create_temporary(FileSystem& fs, const std::string& path);

// Removes the leftover temporaries in the host folder `dir` whose names (without folder)
// `belongs` accepts (all when it is empty): those no process holds and no one wrote in the
// last seconds. Best effort: a file that cannot be removed stays. Returns the names removed.
std::vector<std::string> remove_leftovers(FileSystem& fs, const std::string& dir,
                                          const std::function<bool(const std::string& name)>& belongs = {});

}  // namespace kelv::rt::io
