// Records are sorted as small items: the key's first bytes as a big-endian number and the
// record number, so most comparisons never touch the key buffer. Large ranges go through
// a stable radix sort (records arrive in order, so equal prefixes stay in record order);
// each run of equal prefixes is then sorted again by the next eight bytes.

#include "runtime/index/sorted_keys.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelv::rt::index {
namespace {

using Item = SortedKeys::Item;
static_assert(sizeof(Item) == 12);

constexpr std::size_t kRadixFrom = 512;  // below, a comparison sort is quicker
constexpr std::size_t kAhead = 16;       // items between asking for a key and reading it

// Stable least-significant-digit sort by bytes low_byte..7 of key(item), a byte a pass;
// a byte that is the same in every item costs no pass.
template <typename T, typename KeyOf>
void radix_sort(T* data, T* scratch, std::size_t n, int low_byte, KeyOf key) {
  std::size_t counts[8][256] = {};
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t k = key(data[i]);
    for (int b = low_byte; b < 8; ++b) ++counts[b][(k >> (8 * b)) & 0xFF];
  }
  T* from = data;
  T* to = scratch;
  for (int b = low_byte; b < 8; ++b) {
    std::size_t* c = counts[b];
    if (c[(key(from[0]) >> (8 * b)) & 0xFF] == n) continue;
    std::size_t at[256];
    std::size_t sum = 0;
    for (int d = 0; d < 256; ++d) {
      at[d] = sum;
      sum += c[d];
    }
    for (std::size_t i = 0; i < n; ++i) to[at[(key(from[i]) >> (8 * b)) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  if (from != data) std::memcpy(static_cast<void*>(data), from, n * sizeof(T));
}

// Items whose prefixes hold key bytes from `depth` on, in record order among equal
// prefixes; `limit` ends the whole array (for reading ahead).
void sort_items(Item* begin, Item* end, const Item* limit, Item* scratch, const char* keys, std::size_t w,
                std::size_t depth) {
  const auto n = static_cast<std::size_t>(end - begin);
  if (n >= kRadixFrom) {
    radix_sort(begin, scratch, n, 0, [](const Item& it) { return it.prefix; });
  } else {
    std::sort(begin, end, [](const Item& a, const Item& b) {
      return a.prefix != b.prefix ? a.prefix < b.prefix : a.rec < b.rec;
    });
  }
  if (depth + 8 >= w) return;
  for (Item* run = begin; run != end;) {
    Item* run_end = run + 1;
    while (run_end != end && run_end->prefix == run->prefix) ++run_end;
    if (run_end - run > 1) {
      for (Item* it = run; it != run_end; ++it) {
        if (limit - it > static_cast<std::ptrdiff_t>(kAhead))
          __builtin_prefetch(keys + std::size_t{it[kAhead].rec} * w + depth + 8);
        it->prefix = SortedKeys::prefix_at(keys + std::size_t{it->rec} * w, depth + 8, w);
      }
      sort_items(run, run_end, limit, scratch, keys, w, depth + 8);
    }
    run = run_end;
  }
}

}  // namespace

std::uint64_t SortedKeys::prefix_at(const char* key, std::size_t from, std::size_t width) {
  if (from + 8 <= width) {
    std::uint64_t v;
    std::memcpy(&v, key + from, sizeof v);
    return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
  }
  std::uint64_t prefix = 0;
  for (std::size_t b = from; b < from + 8; ++b)
    prefix = (prefix << 8) | (b < width ? static_cast<unsigned char>(key[b]) : 0u);
  return prefix;
}

SortedKeys::SortedKeys(std::uint32_t record_count, std::size_t key_width,
                       const std::function<void(RecNo rec, char* out)>& keys)
    : count_(record_count), width_(key_width) {
  const std::uint32_t n = count_;
  key_bytes_.resize(in_item() ? width_ : std::size_t{n} * width_);
  if (in_word()) words_.resize(n);
  else items_.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    char* key = key_bytes_.data() + (in_item() ? 0 : std::size_t{i} * width_);
    keys(i + 1, key);
    const std::uint64_t prefix = prefix_at(key, 0, width_);
    if (in_word()) words_[i] = (prefix & 0xFFFFFFFF00000000ull) | i;
    else items_[i] = Item{prefix, i};
  }
}

void SortedKeys::sort() {
  if (in_word()) {
    // The record number fills the low half: the key is the high half alone.
    std::vector<std::uint64_t> scratch(words_.size());
    if (!words_.empty()) radix_sort(words_.data(), scratch.data(), words_.size(), 4, [](std::uint64_t v) { return v; });
    return;
  }
  std::vector<Item> scratch(items_.size());
  sort_items(items_.data(), items_.data() + items_.size(), items_.data() + items_.size(), scratch.data(),
             key_bytes_.data(), width_, 0);
}

RecNo SortedKeys::take(std::size_t i, char* out) const {
  const std::uint64_t prefix = in_word() ? words_[i] : items_[i].prefix;
  const std::uint32_t rec = in_word() ? static_cast<std::uint32_t>(words_[i]) : items_[i].rec;
  if (in_item()) {
    for (std::size_t b = 0; b < width_; ++b) out[b] = static_cast<char>(prefix >> (56 - 8 * b));
  } else {
    std::memcpy(out, key_bytes_.data() + std::size_t{rec} * width_, width_);
  }
  return rec + 1;
}

void SortedKeys::prefetch(std::size_t ahead) const {
  if (!in_item() && ahead < items_.size())
    __builtin_prefetch(key_bytes_.data() + std::size_t{items_[ahead].rec} * width_);
}

void SortedKeys::release() {
  std::vector<std::uint64_t>().swap(words_);
  std::vector<Item>().swap(items_);
  std::vector<char>().swap(key_bytes_);
}

}  // namespace kelv::rt::index
