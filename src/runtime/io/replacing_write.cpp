/*
 * Puts both ways of rewriting a file through the same steps: links are resolved, the kind of the
 * target decides, and replace_with() has a temporary file filled and renames it. write_replacing()
 * opens that file itself, while build_replacing() leaves this to its caller and reopens it to
 * sync. Refusals come before the temporary file exists.
 */
#include "runtime/io/replacing_write.hpp"

#include "runtime/error/error.hpp"

namespace kelv::rt::io {
namespace {

// Beside the resolved target, not the link, so the rename stays within one file system:
// /data/a.dbf gives /data/a.dbf.$$$.
std::string temp_for(const std::string& target) { return target + ".$$$"; }

// An error here is dropped, so that the first failure is the one reported.
void remove_quietly(FileSystem& fs, const std::string& path) {
  try {
    if (fs.exists(path)) fs.remove(path);
  } catch (const Error&) {
  }
}

// The failure told of the file asked for: the temporary name means nothing to a user.
[[noreturn]] void raise_for(const Error& e, const std::string& temp, const std::string& path) {
  ErrorInfo info = e.info();
  for (std::string& v : info.values)
    if (v == temp) v = path;
  throw Error(std::move(info), e.where());
}

[[noreturn]] void refuse(const std::string& path, const char* description) {
  raise({.kind = ErrorKind::Open, .description = description, .operation = "CREATE", .values = {path},
         .dos_error = 5});
}

// Runs `make` on the temporary file of target, then renames it into place; any failure
// removes the temporary file.
void replace_with(FileSystem& fs, const std::string& path, const std::string& target,
                  const std::function<void(const std::string& temp)>& make) {
  const std::string temp = temp_for(target);
  try {
    make(temp);
    // The contents were synced inside make; otherwise a crash could leave the final name on an
    // incomplete file.
    fs.rename(temp, target);
  } catch (const Error& e) {
    remove_quietly(fs, temp);
    raise_for(e, temp, path);
  }
}

}  // namespace

void write_replacing(FileSystem& fs, const std::string& path, const std::function<void(File&)>& write) {
  const std::string target = fs.resolve_links(path);
  switch (fs.kind(target)) {
    case FileKind::Directory: refuse(path, "is a directory");
    case FileKind::Other: {
      auto device = fs.open(target, OpenMode::Stream);
      write(*device);
      return;
    }
    case FileKind::Missing:
    case FileKind::Regular: break;
  }
  replace_with(fs, path, target, [&](const std::string& temp) {
    auto file = fs.open(temp, OpenMode::Create);
    write(*file);
    file->sync();
  });
}

void build_replacing(FileSystem& fs, const std::string& path, const std::function<void(const std::string& temp)>& build) {
  const std::string target = fs.resolve_links(path);
  switch (fs.kind(target)) {
    case FileKind::Directory: refuse(path, "is a directory");
    case FileKind::Other: refuse(path, "not a regular file");
    case FileKind::Missing:
    case FileKind::Regular: break;
  }
  replace_with(fs, path, target, [&](const std::string& temp) {
    build(temp);
    // Syncs what build wrote through its own descriptor, so build must have handed its bytes to
    // the system by now.
    fs.open(temp, OpenMode::ReadWrite)->sync();
  });
}

}  // namespace kelv::rt::io
