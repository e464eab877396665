#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/error/error.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/replacing_write.hpp"

namespace kelv::rt::io {
namespace {

[[noreturn]] void fail(ErrorKind kind, const char* operation, const std::string& path, int err) {
  raise({.kind = kind,
         .description = std::strerror(err),
         .operation = operation,
         .values = {path},
         .dos_error = dos_error_from_errno(err),
         .held_by_other = (err == EBUSY || err == ETXTBSY)});
}

class HostFile final : public File {
 public:
  HostFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~HostFile() override { ::close(fd_); }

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

  std::uint64_t size() override {
    struct stat st {};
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
    if (::fdatasync(fd_) != 0 && errno != EINVAL) fail(ErrorKind::Misc, "WRITE", path_, errno);
  }

 private:
  int fd_;
  std::string path_;
};

class HostFileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override {
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::Read: flags |= O_RDONLY; break;
      case OpenMode::ReadWrite: flags |= O_RDWR; break;
      case OpenMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) fail(ErrorKind::Open, mode == OpenMode::Create ? "CREATE" : "OPEN", path, errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      fail(ErrorKind::Open, "OPEN", path, EISDIR);
    }
    return std::make_unique<HostFile>(fd, path);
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
      if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) is_dir = is_directory(dir + "/" + name);
      out.push_back({std::move(name), is_dir});
    }
    ::closedir(d);
    return out;
  }

  void make_directory(const std::string& path) override {
    if (::mkdir(path.c_str(), 0755) != 0) fail(ErrorKind::Misc, "MKDIR", path, errno);
  }

  std::uint64_t free_space(const std::string& path) override {
    struct statvfs vfs {};
    if (::statvfs(path.c_str(), &vfs) != 0) fail(ErrorKind::Misc, "DISKSPACE", path, errno);
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  }
};

}  // namespace

FileSystem& host_file_system() {
  static HostFileSystem fs;
  return fs;
}

std::string read_all(FileSystem& fs, const std::string& path) {
  auto file = fs.open(path, OpenMode::Read);
  std::string data(static_cast<std::size_t>(file->size()), '\0');
  data.resize(file->read_at(0, data.data(), data.size()));
  return data;
}

void write_all_replacing(FileSystem& fs, const std::string& path, const std::string& data) {
  write_replacing(fs, path, [&](File& file) { file.write_at(0, data.data(), data.size()); });
}

}  // namespace kelv::rt::io
