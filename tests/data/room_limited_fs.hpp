/*
 * Passes the file operations on to the host file system and answers only free_space itself, so
 * that code can be shown a full disk while its files stay real. The figure is a public member,
 * which a test may change between calls.
 */
#pragma once
// The host's files with as much free space as the test says.

#include "runtime/io/file_system.hpp"

namespace kelv::test {

class RoomLimitedFs final : public rt::io::FileSystem {
 public:
  // 1 GiB unless a test sets it. Writing files does not reduce it.
  std::uint64_t room = 1u << 30;

  std::unique_ptr<rt::io::File> open(const std::string& p, rt::io::OpenMode m) override { return real().open(p, m); }
  bool exists(const std::string& p) override { return real().exists(p); }
  bool is_directory(const std::string& p) override { return real().is_directory(p); }
  void remove(const std::string& p) override { real().remove(p); }
  void rename(const std::string& f, const std::string& t) override { real().rename(f, t); }
  std::vector<rt::io::DirEntry> list(const std::string& d) override { return real().list(d); }
  void make_directory(const std::string& p) override { real().make_directory(p); }
  // The path is ignored, so all drives and directories report the same room.
  std::uint64_t free_space(const std::string&) override { return room; }
  rt::io::FileKind kind(const std::string& p) override { return real().kind(p); }
  std::string resolve_links(const std::string& p) override { return real().resolve_links(p); }
  bool same_file(const std::string& a, const std::string& b) override { return real().same_file(a, b); }

 private:
  static rt::io::FileSystem& real() { return rt::io::host_file_system(); }
};

}  // namespace kelv::test
