/*
 * Implements the runtime's file system interface on Linux system calls. An open yields one of two
 * File kinds: a regular file, read and written at explicit offsets, or a device or FIFO, written
 * strictly in order. Each object owns its descriptor and closes it when destroyed, and keeps its
 * path only to name it in errors. System call failures that are raised go through one helper,
 * which turns errno into the runtime's Error. One process-wide instance is handed out at the end,
 * beside two helpers that read or replace a whole file through any FileSystem.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "runtime/error/error.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/replacing_write.hpp"

namespace kelv::rt::io {
namespace {

// Takes errno by value, so the caller's reading is fixed before strerror or any other call can
// change it. held_elsewhere() also asks for ErrorKind::Open, so a busy file met by an unlink,
// raised as Misc, does not count there as held.
[[noreturn]] void fail(ErrorKind kind, const char* operation, const std::string& path, int err) {
  raise({.kind = kind,
         .description = std::strerror(err),
         .operation = operation,
         .values = {path},
         .dos_error = dos_error_from_errno(err),
         .held_by_other = (err == EBUSY || err == ETXTBSY)});
}

// A directory has a fitting errno and goes through fail(); for a device, FIFO or socket no call
// has failed, so the description is spelled out here.
[[noreturn]] void not_regular(const char* operation, const std::string& path, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) fail(ErrorKind::Open, "OPEN", path, EISDIR);
  raise({.kind = ErrorKind::Open,
         .description = "not a regular file",
         .operation = operation,
         .values = {path},
         .dos_error = 5});
}

// A read-only shared mapping of a file's start, unmapped when the last holder lets go.
class Mapping {
 public:
  // Takes over a range that mmap returned; length must be the one given to mmap, since the
  // destructor unmaps exactly that much.
  Mapping(const char* at, std::size_t length) : at_(at), length_(length) {}
  ~Mapping() { ::munmap(const_cast<char*>(at_), length_); }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  const char* at() const { return at_; }
  std::size_t length() const { return length_; }

 private:
  const char* at_;
  std::size_t length_;
};

class HostFile final : public File {
 public:
  HostFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~HostFile() override { ::close(fd_); }

  // Returns fewer than n bytes only at the end of the file. With n = 100 and 40 bytes left, the
  // first pread gives 40, the next gives 0, and the result is 40. Since pread takes its own
  // offset, calls share no file position.
  std::size_t read_at(std::uint64_t offset, void* buf, std::size_t n) override {
    std::size_t done = 0;
    while (done < n) {
      ssize_t got = ::pread(fd_, static_cast<char*>(buf) + done, n - done,
                            static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        fail(ErrorKind::Misc, "READ", path_, errno);
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  // Writes all n bytes or raises; after a failure, the part already taken by the kernel stays in
  // the file.
  void write_at(std::uint64_t offset, const void* buf, std::size_t n) override {
    std::size_t done = 0;
    while (done < n) {
      ssize_t put = ::pwrite(fd_, static_cast<const char*>(buf) + done, n - done,
                             static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        fail(ErrorKind::Misc, "WRITE", path_, errno);
      }
      done += static_cast<std::size_t>(put);
    }
  }

  // One call and no copy for a table's records and the end mark after them.
  void write_at(std::uint64_t offset, std::string_view first, std::string_view second) override {
    // done counts across both parts, so a short write resumes in the right one. With 10 and 4
    // bytes and 12 written, first is skipped and in_second is 2, leaving 2 bytes; with 6 written,
    // the last 4 of first go out with all of second.
    std::size_t done = 0;
    const std::size_t n = first.size() + second.size();
    while (done < n) {
      struct iovec parts[2];
      int count = 0;
      // iovec has no const form; pwritev only reads from these buffers, so the cast changes
      // nothing.
      if (done < first.size())
        parts[count++] = {const_cast<char*>(first.data()) + done, first.size() - done};
      const std::size_t in_second = done > first.size() ? done - first.size() : 0;
      parts[count++] = {const_cast<char*>(second.data()) + in_second, second.size() - in_second};
      const ssize_t put = ::pwritev(fd_, parts, count, static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        fail(ErrorKind::Misc, "WRITE", path_, errno);
      }
      done += static_cast<std::size_t>(put);
    }
  }
  using File::write_at;

  std::uint64_t size() override {
    struct stat st {};
    // Asks the descriptor, not path_, so the answer stays right after the file is renamed.
    if (::fstat(fd_, &st) != 0) fail(ErrorKind::Misc, "STAT", path_, errno);
    return static_cast<std::uint64_t>(st.st_size);
  }

  FileState state() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail(ErrorKind::Misc, "STAT", path_, errno);
    // Read after the times, so the state never claims to be older than it is.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    auto ns = [](const struct timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return {.inode = static_cast<std::uint64_t>(st.st_ino),
            .size = static_cast<std::uint64_t>(st.st_size),
            .modified_ns = ns(st.st_mtim),
            .changed_ns = ns(st.st_ctim),
            .taken_ns = ns(now)};
  }

  void truncate(std::uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) fail(ErrorKind::Misc, "WRITE", path_, errno);
  }

  void sync() override {
    // EINVAL means that this kind of file does not support syncing, which is not a failed write,
    // so it passes.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) fail(ErrorKind::Misc, "WRITE", path_, errno);
  }

  // fdatasync may run beside the writes of another thread.
  void sync_ahead() override { sync(); }

  // A file system that cannot do it just leaves it to the sync.
  void start_writeback(std::uint64_t offset, std::uint64_t n) override {
    ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
  }

  // An open file description's lock: it goes with this descriptor alone (closing another
  // one of the same file keeps it) and the kernel drops it with the process.
  bool try_lock() override {
    const int access = ::fcntl(fd_, F_GETFL) & O_ACCMODE;
    struct flock lock {};
    // A write lock needs a descriptor open for writing, so a read-only one takes a shared lock:
    // readers coexist, but a reader and a writer exclude each other. The zeroed l_start and l_len
    // cover the whole file however far it grows, and l_pid has to be 0 for this kind of lock.
    lock.l_type = access == O_RDONLY ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    // Does not wait: a conflicting lock, even one from another open in this same process, makes it
    // fail at once.
    if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0) return true;
    // A file system without locks cannot be kept from another program: granted.
    return errno != EAGAIN && errno != EACCES;
  }

  // One mapping serves every pass until the file outgrows it: mapping and unmapping a
  // large file costs more than a pass over it.
  std::shared_ptr<const char> map(std::uint64_t size) override {
    // Guards mapping_, which concurrent callers could otherwise replace while another is copying
    // it.
    const std::lock_guard<std::mutex> lock(mapping_lock_);
    struct stat st {};
    // mmap refuses a length of zero, and touching pages wholly past the end of the file raises
    // SIGBUS, so a size beyond the file gets null.
    if (size == 0 || ::fstat(fd_, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < size) return nullptr;
    if (!mapping_ || mapping_->length() < size) {
      // Room for an eighth more, so that appends seldom need a new mapping; the part past
      // the end of the file is never read.
      const std::uint64_t length = size + size / 8;
      // Shared, so bytes later appended within the mapped length show up without a new mapping. A
      // size of 800 maps 900, which then serves every request up to 900.
      void* at = ::mmap(nullptr, std::size_t(length), PROT_READ, MAP_SHARED, fd_, 0);
      if (at == MAP_FAILED) return nullptr;
      // The previous mapping is only let go here: pointers returned earlier keep it alive until
      // their last holder drops them.
      mapping_ = std::make_shared<const Mapping>(static_cast<const char*>(at), std::size_t(length));
    }
    // Points at the bytes but shares ownership of the Mapping, so the memory stays mapped even
    // after this HostFile is gone.
    return {mapping_, mapping_->at()};
  }

 private:
  int fd_;
  std::string path_;
  std::mutex mapping_lock_;
  std::shared_ptr<const Mapping> mapping_;
};

// A device or FIFO: written in order, as it cannot be positioned.
class HostStream final : public File {
 public:
  using File::write_at;
  HostStream(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~HostStream() override { ::close(fd_); }

  std::size_t read_at(std::uint64_t, void*, std::size_t) override { return 0; }
  void write_at(std::uint64_t, const void* buf, std::size_t n) override {
    std::size_t done = 0;
    while (done < n) {
      ssize_t put = ::write(fd_, static_cast<const char*>(buf) + done, n - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        fail(ErrorKind::Misc, "WRITE", path_, errno);
      }
      done += static_cast<std::size_t>(put);
      // Counted here because a device or FIFO has no useful length to ask for; size() reports this
      // total.
      written_ += static_cast<std::uint64_t>(put);
    }
  }
  std::uint64_t size() override { return written_; }
  void truncate(std::uint64_t) override {}
  void sync() override {}

 private:
  int fd_;
  std::string path_;
  std::uint64_t written_ = 0;
};

// A write past `ulimit -f` then fails with EFBIG, reported as a full disk, instead of
// the signal ending the process in the middle of it.
void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

class HostFileSystem final : public FileSystem {
 public:
  HostFileSystem() { ignore_file_size_signal(); }

  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override {
    const char* operation = mode == OpenMode::Create ? "CREATE" : "OPEN";
    if (mode == OpenMode::Stream) {
      // Without O_NONBLOCK, so opening a FIFO waits until it has a reader.
      int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) fail(ErrorKind::Open, operation, path, errno);
      return std::make_unique<HostStream>(fd, path);
    }
    // Non-blocking, so that a FIFO cannot hold the open; only regular files are kept.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
      case OpenMode::Read: flags |= O_RDONLY; break;
      case OpenMode::ReadWrite: flags |= O_RDWR; break;
      case OpenMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
      case OpenMode::Stream: break;
    }
    struct stat st {};
    // Looked at before the open, because merely opening a device can have effects of its own. A
    // missing file falls through, so that open() creates it or reports the error.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) not_regular(operation, path, st);
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) fail(ErrorKind::Open, operation, path, errno == ENXIO ? EACCES : errno);
    // Checked again on the descriptor, as the name may have come to mean something else since the
    // stat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      not_regular(operation, path, st);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<HostFile>(fd, path);
  }

  FileKind kind(const std::string& path) override {
    struct stat st {};
    // stat follows links, so a dangling link is Missing, as is a path that cannot be examined.
    if (::stat(path.c_str(), &st) != 0) return FileKind::Missing;
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    return S_ISDIR(st.st_mode) ? FileKind::Directory : FileKind::Other;
  }

  // Follows links one at a time and only in the last component. A final name that does not exist
  // is still returned, so a dangling link leads to the file it would name, which a replacing write
  // can then create.
  std::string resolve_links(const std::string& path) override {
    std::string at = path;
    // The limit ends a cycle of links, which is then raised as ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
      struct stat st {};
      if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
      char target[PATH_MAX];
      const ssize_t n = ::readlink(at.c_str(), target, sizeof target - 1);
      if (n <= 0) return at;
      // readlink writes no terminating zero, so the length has to come from n.
      std::string next(target, static_cast<std::size_t>(n));
      if (next.front() != '/') {
        // A relative target counts from the link's own directory: "/d/a" pointing to "b" becomes
        // "/d/b". With no slash in the link's name, the target already counts from the working
        // directory.
        const std::size_t slash = at.rfind('/');
        if (slash != std::string::npos) next.insert(0, at, 0, slash + 1);
      }
      at = std::move(next);
    }
    fail(ErrorKind::Open, "OPEN", path, ELOOP);
  }

  bool same_file(const std::string& a, const std::string& b) override {
    struct stat sa {}, sb {};
    // Inode numbers are unique only within one device, so both must match. Hard links and followed
    // symbolic links compare equal; a path that cannot be examined equals nothing.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
  }

  bool exists(const std::string& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  }

  bool is_directory(const std::string& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  void remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) fail(ErrorKind::Misc, "ERASE", path, errno);
  }

  void rename(const std::string& from, const std::string& to) override {
    // Replaces an existing target in one step, which the replacing writes rely on. The error names
    // from, their temporary file, which they swap for the path asked for.
    if (::rename(from.c_str(), to.c_str()) != 0) fail(ErrorKind::Misc, "RENAME", from, errno);
  }

  std::vector<DirEntry> list(const std::string& dir) override {
    DIR* d = ::opendir(dir.c_str());
    if (!d) fail(ErrorKind::Misc, "DIR", dir, errno);
    std::vector<DirEntry> out;
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      bool is_dir = e->d_type == DT_DIR;
      // Some file systems leave the type unknown, and a link reports itself rather than its
      // target; both need a stat to tell whether they lead to a directory.
      if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
        std::string path = dir;
        path.append("/").append(name);
        is_dir = is_directory(path);
      }
      out.push_back({std::move(name), is_dir});
    }
    ::closedir(d);
    return out;
  }

  void make_directory(const std::string& path) override {
    // Makes one level only; a missing parent or an existing name is an error. The umask may narrow
    // the mode.
    if (::mkdir(path.c_str(), 0755) != 0) fail(ErrorKind::Misc, "MKDIR", path, errno);
  }

  std::uint64_t free_space(const std::string& path) override {
    struct statvfs vfs {};
    if (::statvfs(path.c_str(), &vfs) != 0) fail(ErrorKind::Misc, "DISKSPACE", path, errno);
    // Blocks available to unprivileged users, counted in units of f_frsize: 100 blocks of 4096
    // give 409600 bytes.
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  }
};

}  // namespace

FileSystem& host_file_system() {
  // Built on the first call, which is also when SIGXFSZ becomes ignored for the whole process.
  static HostFileSystem fs;
  return fs;
}

std::string read_all(FileSystem& fs, const std::string& path) {
  auto file = fs.open(path, OpenMode::Read);
  std::string data(static_cast<std::size_t>(file->size()), '\0');
  // Cuts the string to what was really read, should the file have shrunk since its size was taken.
  data.resize(file->read_at(0, data.data(), data.size()));
  return data;
}

void write_all_replacing(FileSystem& fs, const std::string& path, const std::string& data) {
  // Capturing data by reference is enough, as write_replacing runs the callback before it returns.
  write_replacing(fs, path, [&](File& file) { file.write_at(0, data.data(), data.size()); });
}

}  // namespace kelv::rt::io
