#pragma once
// All file I/O of the run time goes through this one small interface, so that tests can
// replace it to inject failed or short writes (a full disk) and crashes at any write.
// Paths here are host paths; DOS names are resolved above this layer (runtime/fs).
// Every failure raises rt::Error with the DOS error number of the host failure.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/io/file_state.hpp"

namespace kelv::rt::io {

// Read, ReadWrite and Create open regular files only; anything else is an open error
// raised at once (a FIFO never blocks the open).
enum class OpenMode {
  Read,       // existing file, read only
  ReadWrite,  // existing file, read and write
  Create,     // new file or truncate an existing one, read and write
  Stream,     // an existing device or FIFO, written in order from its start; offsets are ignored
};

// What a path names once symbolic links are followed.
enum class FileKind {
  Missing,
  Regular,
  Directory,
  Other,  // a device, FIFO or socket: never a table, index or memo, never replaced
};

class File {
 public:
  virtual ~File() = default;
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Reads up to n bytes at offset; returns how many were read (fewer only at end of file).
  virtual std::size_t read_at(std::uint64_t offset, void* buf, std::size_t n) = 0;
  // Writes all n bytes at offset, or raises (then any part of them may have been written).
  virtual void write_at(std::uint64_t offset, const void* buf, std::size_t n) = 0;
  // Writes `first` then `second` at offset as one write, as write_at of the two joined.
  virtual void write_at(std::uint64_t offset, std::string_view first, std::string_view second) {
    std::string joined;
    joined.reserve(first.size() + second.size());
    joined.append(first).append(second);
    write_at(offset, joined.data(), joined.size());
  }
  virtual std::uint64_t size() = 0;
  virtual void truncate(std::uint64_t size) = 0;
  // Makes what was written durable before, say, a rename over the old file.
  virtual void sync() = 0;
  // Asks for the n bytes written at offset to start on their way to the disk, without
  // waiting for them: a later sync() then has less left to wait for. A hint only.
  virtual void start_writeback(std::uint64_t offset, std::uint64_t n) { (void)offset, (void)n; }
  // sync() from another thread while this one writes, so that the sync at the end has
  // less left: raises as sync() does. A file system where that is not safe does nothing.
  virtual void sync_ahead() {}
  // The file's version now (file_state.hpp); unknown where the file system cannot tell.
  virtual FileState state() { return {}; }
  // Takes a lock on this open file that lasts until it is closed and that the kernel drops
  // when the process ends, however it ends: exclusive on a file open for writing, shared on
  // one open for reading. False when another open of the file (in any process, this one
  // included) holds a lock that excludes it. A file system that cannot lock grants it.
  virtual bool try_lock() { return true; }
  // The file's first `size` bytes where they stand in the host's cache of the file:
  // reading them copies nothing, and what is written to the file shows in them. Null
  // where that cannot be (the file is shorter, or this file system maps no files). They
  // stay readable while the pointer is held, unless another program cuts the file short.
  virtual std::shared_ptr<const char> map(std::uint64_t size) {
    (void)size;
    return nullptr;
  }
};

struct DirEntry {
  std::string name;
  bool is_directory = false;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual std::unique_ptr<File> open(const std::string& path, OpenMode mode) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual bool is_directory(const std::string& path) = 0;
  virtual void remove(const std::string& path) = 0;
  // Replaces `to` with `from` in one step: readers see the old file or the new one.
  virtual void rename(const std::string& from, const std::string& to) = 0;
  // Entries of a directory, "." and ".." left out, in no particular order.
  virtual std::vector<DirEntry> list(const std::string& dir) = 0;
  virtual void make_directory(const std::string& path) = 0;
  // Free bytes on the file system that holds path.
  virtual std::uint64_t free_space(const std::string& path) = 0;

  virtual FileKind kind(const std::string& path) {
    if (!exists(path)) return FileKind::Missing;
    return is_directory(path) ? FileKind::Directory : FileKind::Regular;
  }
  // path with its symbolic links followed, the last of them possibly to a missing file,
  // so that a replacing write lands on the file a link names and not on the link.
  virtual std::string resolve_links(const std::string& path) { return path; }
  // Whether both paths name one existing file (through links, case variants, hard links).
  virtual bool same_file(const std::string& a, const std::string& b) { return a == b && exists(a); }
  // Called before a working buffer of about `bytes` is taken (the keys of an index build, a
  // file read whole); throws std::bad_alloc where memory is to run out. The host's does
  // nothing: its allocations say so themselves. Tests fail it to see how callers meet it.
  virtual void admit_allocation(std::size_t bytes) { (void)bytes; }
};

// The real file system of the host.
FileSystem& host_file_system();

// Whole-file helpers over any FileSystem.
std::string read_all(FileSystem& fs, const std::string& path);
// Writes a new file beside path and renames it over path, so a failure leaves the old one.
void write_all_replacing(FileSystem& fs, const std::string& path, const std::string& data);

}  // namespace kelv::rt::io
