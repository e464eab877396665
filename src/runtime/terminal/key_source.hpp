#pragma once
// Where keys come from: a terminal that decodes what is typed into key codes.

#include <cstdint>
#include <optional>

namespace kelv::rt {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key code, waiting at most timeout_ms (0: only a key already typed;
  // negative: until a key comes). nullopt when none came in time.
  virtual std::optional<int> read_key(std::int64_t timeout_ms) = 0;
};

}  // namespace kelv::rt
