#pragma once
// One version of a file's bytes as the file system tells it, for a cheap test whether the
// file changed since. Every write moves the change time, and no program can set it back
// (unlike the size, the modification time and any date inside the file), so two equal
// states mean the same bytes, provided the earlier one was read some time after its own
// change time: a later write in the same tick of the file system's clock could share it.

#include <cstdint>

namespace kelv::rt::io {

struct FileState {
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  std::int64_t taken_ns = 0;  // when it was read, on the clock of the file times; 0: unknown
};

// How long after its change time a state must have been read to vouch for its file: far
// beyond the tick of any file system's clock.
inline constexpr std::int64_t kSettledAfterNs = 2'000'000'000;

inline bool known(const FileState& s) { return s.taken_ns != 0; }

inline bool same_version(const FileState& a, const FileState& b) {
  return known(a) && known(b) && a.inode == b.inode && a.size == b.size && a.modified_ns == b.modified_ns &&
         a.changed_ns == b.changed_ns;
}

// Whether no write can have followed the state unseen.
inline bool settled(const FileState& s) { return known(s) && s.taken_ns - s.changed_ns >= kSettledAfterNs; }

// Whether a file noted in state `noted` still holds the same bytes, now that it is in `now`.
inline bool unchanged_since(const FileState& noted, const FileState& now) {
  return settled(noted) && same_version(noted, now);
}

}  // namespace kelv::rt::io
