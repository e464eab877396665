#pragma once
// The one way a file is rewritten whole: a new file beside it, made durable, then
// renamed over it, so readers see the old file or the new one and never half of one.
// A symbolic link is followed, so the file it names is replaced and the link stays; a
// device or FIFO (NUL, a printer) is written directly, as it cannot be replaced; a
// directory is refused. A failure removes the new file, keeps the old one and names the
// file asked for, never the temporary one.
//
// Locks (File::try_lock): the old file is held while it is replaced, so a file another
// program holds is refused (an Open error, see held_file.hpp) and nothing is written; the
// new file is held by its writer until it has its name, so a temporary nobody holds is a
// leftover of a writer that died (temporary_file.hpp).

#include <functional>
#include <memory>
#include <string>

#include "runtime/io/file_system.hpp"

namespace kelv::rt {
class Error;
}

namespace kelv::rt::io {

// Who holds the old file: nobody yet (the replacing write takes it), or the caller, which
// has it open and locked itself (a table packing its own file).
enum class Holder { Nobody, Caller };

// How the new file goes to the disk while it is written: its writeback started every few
// megabytes by the writer (writeback_ahead.hpp), and, for a file written much faster than
// the disk's cache is flushed at the end, synced every few megabytes as well by a thread
// of its own (synced_ahead.hpp).
enum class Ahead { Writeback, Synced };

// Creates the new file, lets `write` fill it, syncs it and renames it over path.
void write_replacing(FileSystem& fs, const std::string& path, const std::function<void(File&)>& write,
                     Holder holder = Holder::Nobody, Ahead ahead = Ahead::Writeback);

// write_replacing in steps, for a writer of several files that makes them durable at the
// end, one after the other, so that the disk takes each while the next is being made:
// the new file is made at once, write() fills it and commit() syncs it and renames it
// over path. Dropped before commit(), the new file goes and the old one stays.
class PendingReplacement {
 public:
  PendingReplacement(FileSystem& fs, const std::string& path, Holder holder = Holder::Nobody,
                     Ahead ahead = Ahead::Writeback);
  ~PendingReplacement();
  PendingReplacement(const PendingReplacement&) = delete;
  PendingReplacement& operator=(const PendingReplacement&) = delete;

  // Lets `fill` write the new file; a failure names path.
  void write(const std::function<void(File&)>& fill);
  void commit();

 private:
  [[noreturn]] void raise_named(const Error& e) const;
  File& writer() { return synced_ ? *synced_ : *writeback_; }
  void close_writer();

  FileSystem& fs_;
  std::string path_;
  std::string target_;   // the file replaced, links followed
  std::string temp_;     // the new file's name until commit(); empty for a device
  bool rename_ = false;  // false when the name asked for is a temporary itself
  bool done_ = false;
  std::unique_ptr<File> old_;
  std::unique_ptr<File> file_;
  // Over file_, each over the one before it and gone before it: what the writer writes to.
  std::unique_ptr<File> writeback_;
  std::unique_ptr<File> synced_;  // when asked for
};

// For writers that open the file themselves (a table with its own header and records):
// `build` makes the whole new file at the temporary path it is given, then it is synced
// and renamed over path. A device, FIFO or directory at path is refused. The new file is
// synced every few megabytes as it grows meanwhile (synced_as_it_grows.hpp).
void build_replacing(FileSystem& fs, const std::string& path, const std::function<void(const std::string& temp)>& build,
                     Holder holder = Holder::Nobody);

}  // namespace kelv::rt::io
