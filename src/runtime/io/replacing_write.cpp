#include "runtime/io/replacing_write.hpp"

#include "runtime/error/error.hpp"
#include "runtime/io/held_file.hpp"
#include "runtime/io/synced_ahead.hpp"
#include "runtime/io/synced_as_it_grows.hpp"
#include "runtime/io/temporary_file.hpp"
#include "runtime/io/writeback_ahead.hpp"

namespace kelv::rt::io {
namespace {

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

// The old file, locked for as long as it is being replaced, so that no other program
// opens it for writing meanwhile; null when there is none (or it cannot be opened for
// writing: then nobody can hold it for writing either).
std::unique_ptr<File> hold_old(FileSystem& fs, const std::string& path, const std::string& target,
                               Holder holder) {
  if (holder == Holder::Caller || fs.kind(target) != FileKind::Regular) return nullptr;
  std::unique_ptr<File> old;
  try {
    old = fs.open(target, OpenMode::ReadWrite);
  } catch (const Error&) {
    return nullptr;
  }
  if (!old->try_lock()) raise_held_elsewhere(path);
  return old;
}

// Runs `make` on the temporary file of target, then renames it into place; any failure
// removes the temporary file. A target that is itself a temporary (a batch building
// several files before it renames them) is written directly: no name on a name.
void replace_with(FileSystem& fs, const std::string& path, const std::string& target, Holder holder,
                  const std::function<std::unique_ptr<File>(const std::string& temp)>& make) {
  if (is_temporary_name(target)) {
    try {
      make(target);
    } catch (...) {
      remove_quietly(fs, target);
      throw;
    }
    return;
  }
  const std::string temp = temporary_name(target);
  try {
    const auto old = hold_old(fs, path, target, holder);
    // Locked until the rename is done, so it never counts as a leftover meanwhile.
    const auto made = make(temp);
    fs.rename(temp, target);
  } catch (const Error& e) {
    remove_quietly(fs, temp);
    raise_for(e, temp, path);
  } catch (...) {
    // Memory that ran out, a crash simulated: the temporary goes all the same.
    remove_quietly(fs, temp);
    throw;
  }
}

}  // namespace

PendingReplacement::PendingReplacement(FileSystem& fs, const std::string& path, Holder holder, Ahead ahead)
    : fs_(fs), path_(path) {
  const std::string target = fs.resolve_links(path);
  switch (fs.kind(target)) {
    case FileKind::Directory: refuse(path, "is a directory");
    case FileKind::Other:
      file_ = fs.open(target, OpenMode::Stream);
      writeback_ = std::make_unique<WritebackAhead>(*file_);
      return;
    case FileKind::Missing:
    case FileKind::Regular: break;
  }
  // A target that is itself a temporary (a batch building several files before it
  // renames them) is written directly: no name on a name.
  rename_ = !is_temporary_name(target);
  const std::string temp = rename_ ? temporary_name(target) : target;
  try {
    if (rename_) old_ = hold_old(fs, path, target, holder);
    file_ = create_temporary(fs, temp);
  } catch (const Error& e) {
    if (rename_) raise_named(e);
    throw;
  }
  temp_ = temp;
  target_ = target;
  writeback_ = std::make_unique<WritebackAhead>(*file_);
  if (ahead == Ahead::Synced) synced_ = std::make_unique<SyncedAhead>(*writeback_);
}

void PendingReplacement::close_writer() {
  synced_.reset();
  writeback_.reset();
  file_.reset();
}

PendingReplacement::~PendingReplacement() {
  if (done_ || temp_.empty()) return;
  // Memory that ran out, a crash simulated: the new file goes all the same.
  close_writer();
  try {
    remove_quietly(fs_, temp_);
  } catch (...) {
  }
}

void PendingReplacement::raise_named(const Error& e) const { raise_for(e, temporary_name(target_), path_); }

void PendingReplacement::write(const std::function<void(File&)>& fill) {
  try {
    fill(writer());
  } catch (const Error& e) {
    if (rename_) raise_named(e);
    throw;
  }
}

void PendingReplacement::commit() {
  if (temp_.empty()) return;  // a device takes what it is given as it comes
  try {
    writer().sync();
    if (rename_) fs_.rename(temp_, target_);
  } catch (const Error& e) {
    if (rename_) raise_named(e);
    throw;
  }
  // Locked until the rename is done, so it never counted as a leftover meanwhile.
  done_ = true;
  close_writer();
  old_.reset();
}

void write_replacing(FileSystem& fs, const std::string& path, const std::function<void(File&)>& write,
                     Holder holder, Ahead ahead) {
  PendingReplacement replacement(fs, path, holder, ahead);
  replacement.write(write);
  replacement.commit();
}

void build_replacing(FileSystem& fs, const std::string& path, const std::function<void(const std::string& temp)>& build,
                     Holder holder) {
  const std::string target = fs.resolve_links(path);
  switch (fs.kind(target)) {
    case FileKind::Directory: refuse(path, "is a directory");
    case FileKind::Other: refuse(path, "not a regular file");
    case FileKind::Missing:
    case FileKind::Regular: break;
  }
  replace_with(fs, path, target, holder, [&](const std::string& temp) {
    // A builder writes far faster than the disk takes it: the sync at the end would wait
    // for all of it.
    SyncedAsItGrows on_the_way(fs, temp, SyncedAhead::kSyncEvery);
    build(temp);
    auto file = fs.open(temp, OpenMode::ReadWrite);
    file->try_lock();
    file->sync();
    on_the_way.finish();
    return file;
  });
}

}  // namespace kelv::rt::io
