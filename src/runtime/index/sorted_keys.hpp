#pragma once
// The keys of every record of a table, gathered in record order and then sorted, for a
// bulk build. Gathering reads the table; sorting touches nothing but this object, so it
// may run on another thread while the caller gathers the next index's keys.

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/table/record_order.hpp"

namespace kelv::rt::index {

class SortedKeys {
 public:
  // Calls keys(rec, out) for records 1 to record_count: out takes exactly key_width bytes.
  // Memory: the keys plus 12 bytes a record (8 alone for keys of up to 4 bytes, 12 for
  // keys of up to 8), and 12 more a record while sorting.
  SortedKeys(std::uint32_t record_count, std::size_t key_width,
             const std::function<void(RecNo rec, char* out)>& keys);

  // The bytes the keys of record_count records take here, sorting included.
  static std::size_t memory_for(std::uint32_t record_count, std::size_t key_width) {
    const std::size_t per = key_width <= 4 ? 8 + 8 : key_width <= 8 ? 12 + 12 : key_width + 12 + 12;
    return std::size_t{record_count} * per;
  }

  // Into key order, equal keys in record order.
  void sort();

  std::uint32_t size() const { return count_; }
  std::size_t key_width() const { return width_; }
  // After sort(): writes the i-th key in order into out (key_width bytes) and returns its
  // record number.
  RecNo take(std::size_t i, char* out) const;
  // The same for the key `ahead` places on, only asking for it to be in the cache.
  void prefetch(std::size_t ahead) const;

  // Hands the memory back; nothing can be taken afterwards.
  void release();

  // The first eight key bytes from `from` on as a big-endian number, zeros past the key.
  static std::uint64_t prefix_at(const char* key, std::size_t from, std::size_t width);

#pragma pack(push, 4)
  struct Item {
    std::uint64_t prefix;
    std::uint32_t rec;  // 0-based
  };
#pragma pack(pop)

 private:
  bool in_word() const { return width_ <= 4; }
  bool in_item() const { return width_ <= 8; }

  std::uint32_t count_;
  std::size_t width_;
  std::vector<char> key_bytes_;        // every key in record order, for keys over 8 bytes
  std::vector<std::uint64_t> words_;   // keys of up to 4 bytes: prefix and record in one
  std::vector<Item> items_;
};

}  // namespace kelv::rt::index
