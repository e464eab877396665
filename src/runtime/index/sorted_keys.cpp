// Records are sorted as small items: the key's first bytes as a big-endian number and the
// record number, so most comparisons never touch the key buffer. Large ranges go through
// a stable radix sort (records arrive in order, so equal prefixes stay in record order);
// each run of equal prefixes is then sorted again by the next eight bytes.

#include "runtime/index/sorted_keys.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "runtime/error/error.hpp"
#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt::index {
namespace {

using Item = SortedKeys::Item;
static_assert(sizeof(Item) == 12);

RecNo rec_at(const char* p) {
  RecNo rec;
  std::memcpy(&rec, p, sizeof rec);
  return rec;
}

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

// Whether a goes before b: by the whole key, then by record. The prefixes are the keys'
// first eight bytes.
bool goes_before(const Item& a, const Item& b, const char* keys, std::size_t w) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  if (w > 8) {
    const int c = std::memcmp(keys + std::size_t{a.rec} * w + 8, keys + std::size_t{b.rec} * w + 8, w - 8);
    if (c != 0) return c < 0;
  }
  return a.rec < b.rec;
}

constexpr std::size_t kBucketsPerPart = 4;    // so that a slow bucket does not hold the others up
constexpr std::size_t kSamplesPerBucket = 16;  // at most; a few items spare the sort of many samples
constexpr std::size_t kItemsPerSample = 64;

// sort_items on `parts` threads: the items go into buckets of consecutive places in the
// order, split at samples of the items themselves (so of about equal size, whatever the
// keys), in record order within each bucket; then each bucket is sorted on its own. As
// every key and record pair differs, the order is the one sort_items gives.
void sort_items_on(std::size_t parts, UnfilledVector<Item>& items, const char* keys, std::size_t w) {
  const std::size_t n = items.size();
  const std::size_t buckets = parts * kBucketsPerPart;
  const std::size_t per_bucket =
      std::clamp<std::size_t>(n / kItemsPerSample / std::max<std::size_t>(buckets, 1), 2, kSamplesPerBucket);
  const std::size_t taken = buckets * per_bucket;
  UnfilledVector<Item> scratch(n);
  if (parts <= 1 || n < 2 * taken) {
    sort_items(items.data(), items.data() + n, items.data() + n, scratch.data(), keys, w, 0);
    return;
  }
  auto before = [&](const Item& a, const Item& b) { return goes_before(a, b, keys, w); };
  std::vector<Item> samples;
  samples.reserve(taken);
  for (std::size_t i = 0; i < taken; ++i) samples.push_back(items[i * n / taken]);
  std::sort(samples.begin(), samples.end(), before);
  std::vector<Item> splitters;
  for (std::size_t b = 1; b < buckets; ++b) splitters.push_back(samples[b * per_bucket]);

  auto slice = [&](std::size_t p) { return n * p / parts; };
  UnfilledVector<std::uint16_t> bucket_of(n);
  std::vector<std::size_t> counts(parts * buckets);
  run_parts(parts, [&](std::size_t p) {
    std::size_t* count = &counts[p * buckets];
    for (std::size_t i = slice(p); i < slice(p + 1); ++i) {
      const auto b = std::upper_bound(splitters.begin(), splitters.end(), items[i], before) - splitters.begin();
      bucket_of[i] = static_cast<std::uint16_t>(b);
      ++count[b];
    }
  });
  // Bucket by bucket, and within one the parts in order: record order stays.
  std::vector<std::size_t> start(buckets + 1);
  std::vector<std::size_t> at(parts * buckets);
  for (std::size_t b = 0, sum = 0; b < buckets; ++b) {
    start[b] = sum;
    for (std::size_t p = 0; p < parts; ++p) {
      at[p * buckets + b] = sum;
      sum += counts[p * buckets + b];
    }
    start[b + 1] = sum;
  }
  run_parts(parts, [&](std::size_t p) {
    std::size_t* next = &at[p * buckets];
    for (std::size_t i = slice(p); i < slice(p + 1); ++i) scratch[next[bucket_of[i]]++] = items[i];
  });
  UnfilledVector<std::uint16_t>().swap(bucket_of);
  std::atomic<std::size_t> next_bucket{0};
  run_parts(parts, [&](std::size_t) {
    for (std::size_t b; (b = next_bucket.fetch_add(1)) < buckets;)
      sort_items(scratch.data() + start[b], scratch.data() + start[b + 1], scratch.data() + start[b + 1],
                 items.data() + start[b], keys, w, 0);
  });
  items.swap(scratch);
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

// One sorted run in the spill file, with every kSampleEvery-th of its entries kept in
// memory, so that its place for any key is found with one read.
struct SortedKeys::Run {
  std::uint64_t base = 0;  // file offset of its first entry
  std::uint32_t count = 0;
  std::vector<char> samples;
};

namespace {

constexpr std::size_t kRunBufferBytes = 1 << 20;
constexpr std::size_t kReaderBytes = 64 << 10;  // a cursor's buffer for each run
constexpr std::uint32_t kSampleEvery = 256;
constexpr std::size_t kSamplesPerStart = 16;  // so a cursor skips about 2,000 keys at most

// Whether entry a (key_width bytes, then its record) goes before entry b.
bool entry_before(const char* a, const char* b, std::size_t w) {
  const int c = std::memcmp(a, b, w);
  return c < 0 || (c == 0 && rec_at(a + w) < rec_at(b + w));
}

}  // namespace

// A run read through a buffer from a place on.
struct SortedKeys::Cursor::Reader {
  const Run* run;
  std::uint32_t next;  // the first entry not yet buffered
  std::vector<char> buffer;
  std::size_t at = 0, end = 0;  // the buffered entries not yet taken

  // Whether an entry is at hand, buffering more when needed.
  bool ready(io::File& file, std::size_t entry) {
    if (at != end) return true;
    if (next == run->count) return false;
    const std::uint32_t n =
        std::min<std::uint32_t>(run->count - next, static_cast<std::uint32_t>(std::max<std::size_t>(1, kReaderBytes / entry)));
    buffer.resize(std::size_t{n} * entry);
    if (file.read_at(run->base + std::uint64_t{next} * entry, buffer.data(), buffer.size()) != buffer.size())
      raise({.kind = ErrorKind::Misc, .description = "spilled keys cut short", .operation = "INDEX", .values = {}});
    next += n;
    at = 0;
    end = buffer.size();
    return true;
  }
};

SortedKeys::Cursor::Cursor(const SortedKeys& keys, std::size_t from) : keys_(keys) {
  const auto start = std::upper_bound(keys.start_places_.begin(), keys.start_places_.end(), from) - 1;
  const std::vector<std::uint32_t>& positions = keys.start_positions_[start - keys.start_places_.begin()];
  for (std::size_t r = 0; r < keys.runs_.size(); ++r) readers_.push_back(Reader{&keys.runs_[r], positions[r], {}});
  std::vector<char> skipped(keys.width_);
  for (std::uint64_t place = *start; place < from; ++place) next(skipped.data());
}

SortedKeys::Cursor::~Cursor() = default;

RecNo SortedKeys::Cursor::next(char* out) {
  const std::size_t w = keys_.width_;
  const std::size_t entry = w + sizeof(RecNo);
  // The runs are few (a run holds tens of megabytes): the least head is found by a look
  // at each. Equal keys go by record number, which keeps record order across runs.
  Reader* least = nullptr;
  for (Reader& reader : readers_) {
    if (!reader.ready(*keys_.spill_, entry)) continue;
    if (!least || entry_before(reader.buffer.data() + reader.at, least->buffer.data() + least->at, w))
      least = &reader;
  }
  const char* head = least->buffer.data() + least->at;
  std::memcpy(out, head, w);
  least->at += entry;
  return rec_at(head + w);
}

void SortedKeys::note_merge_starts(std::size_t parts) {
  const std::size_t w = width_;
  const std::size_t entry = w + sizeof(RecNo);
  struct Sample {
    std::size_t run;
    std::uint32_t index;  // its place in its run is index * kSampleEvery
    const char* bytes;
  };
  std::vector<Sample> samples;
  for (std::size_t r = 0; r < runs_.size(); ++r)
    for (std::uint32_t i = 0; std::size_t{i} * entry < runs_[r].samples.size(); ++i)
      samples.push_back({r, i, runs_[r].samples.data() + std::size_t{i} * entry});
  std::sort(samples.begin(), samples.end(),
            [&](const Sample& a, const Sample& b) { return entry_before(a.bytes, b.bytes, w); });
  std::vector<const Sample*> starts;
  for (std::size_t i = kSamplesPerStart; i < samples.size(); i += kSamplesPerStart) starts.push_back(&samples[i]);
  start_places_.assign(starts.size() + 1, 0);
  start_positions_.assign(starts.size() + 1, std::vector<std::uint32_t>(runs_.size(), 0));
  run_parts(std::max<std::size_t>(1, std::min(parts, starts.size())), [&](std::size_t part) {
    const std::size_t threads = std::max<std::size_t>(1, std::min(parts, starts.size()));
    std::vector<char> block;
    for (std::size_t s = starts.size() * part / threads; s < starts.size() * (part + 1) / threads; ++s) {
      const Sample& x = *starts[s];
      std::vector<std::uint32_t>& positions = start_positions_[s + 1];
      for (std::size_t r = 0; r < runs_.size(); ++r) {
        const Run& run = runs_[r];
        if (r == x.run) {
          positions[r] = x.index * kSampleEvery;
          continue;
        }
        // The samples of run r before x, then the entries between the last of them and
        // the next sample.
        std::uint32_t below = 0;
        for (std::uint32_t lo = 0, hi = static_cast<std::uint32_t>(run.samples.size() / entry); lo < hi;) {
          const std::uint32_t mid = lo + (hi - lo) / 2;
          if (entry_before(run.samples.data() + std::size_t{mid} * entry, x.bytes, w)) lo = below = mid + 1;
          else hi = mid;
        }
        if (below == 0) {
          positions[r] = 0;
          continue;
        }
        const std::uint32_t first = (below - 1) * kSampleEvery + 1;
        const std::uint32_t last = std::min(run.count, below * kSampleEvery);
        block.resize(std::size_t{last - first} * entry);
        if (spill_->read_at(run.base + std::uint64_t{first} * entry, block.data(), block.size()) != block.size())
          raise({.kind = ErrorKind::Misc, .description = "spilled keys cut short", .operation = "INDEX", .values = {}});
        std::uint32_t in_block = 0;
        while (in_block < last - first && entry_before(block.data() + std::size_t{in_block} * entry, x.bytes, w))
          ++in_block;
        positions[r] = first + in_block;
      }
      std::uint64_t place = 0;
      for (const std::uint32_t p : positions) place += p;
      start_places_[s + 1] = place;
    }
  });
}

SortedKeys::SortedKeys(std::uint32_t record_count, std::size_t key_width,
                       const std::function<void(RecNo rec, char* out)>& keys, const KeySpill* spill)
    : count_(record_count), width_(key_width) {
  const bool spilling = spill && !in_item() && std::size_t{count_} * width_ > spill->run_bytes;
  if (!spilling) {
    gather_run(1, count_, keys);
    return;
  }
  // Unnamed at once: the open file stays ours alone and goes with the process.
  spill_ = spill->fs->open(spill->path, io::OpenMode::Create);
  spill->fs->remove(spill->path);
  const auto per_run = static_cast<std::uint32_t>(std::min<std::size_t>(count_, run_records(width_, *spill)));
  for (std::uint32_t first = 0; first < count_; first += per_run) {
    gather_run(first + 1, std::min(per_run, count_ - first), keys);
    sort_gathered();
    format_run(1);
    write_run();
  }
  release_buffers();
}

SortedKeys::SortedKeys(std::uint32_t record_count, std::size_t key_width, const KeySpill* spill)
    : count_(record_count), width_(key_width), per_run_(record_count) {
  if (!spill || in_item() || std::size_t{count_} * width_ <= spill->run_bytes) return;
  spill_ = spill->fs->open(spill->path, io::OpenMode::Create);
  spill->fs->remove(spill->path);
  per_run_ = static_cast<std::uint32_t>(std::min<std::size_t>(count_, run_records(width_, *spill)));
}

void SortedKeys::begin_run(RecNo first, std::uint32_t n) {
  run_first_ = first;
  run_sorted_ = false;
  key_bytes_.resize(in_item() ? 0 : std::size_t{n} * width_);
  if (in_word()) words_.resize(n);
  else items_.resize(n);
}

void SortedKeys::put(RecNo rec, const char* key) {
  const std::uint32_t i = rec - run_first_;
  if (!in_item()) std::memcpy(key_bytes_.data() + std::size_t{i} * width_, key, width_);
  const std::uint64_t prefix = prefix_at(key, 0, width_);
  if (in_word()) words_[i] = (prefix & 0xFFFFFFFF00000000ull) | i;
  else items_[i] = Item{prefix, i};
}

void SortedKeys::sort_run(std::size_t parts) {
  sort_gathered(parts);
  run_sorted_ = true;
}

void SortedKeys::end_run(std::size_t parts) {
  end_run_unwritten(parts);
  if (spill_) write_run();
}

void SortedKeys::end_run_unwritten(std::size_t parts) {
  if (!run_sorted_) sort_gathered(parts);
  run_sorted_ = false;
  if (!spill_) {
    sorted_ = true;
    return;
  }
  merge_parts_ = parts;
  format_run(parts);
  if (formatted_bytes_ == std::uint64_t{count_} * (width_ + sizeof(RecNo))) release_buffers();
}

void SortedKeys::write_run() {
  const std::size_t entry = width_ + sizeof(RecNo);
  // A buffer of about kRunBufferBytes a write.
  const std::size_t per_write = (kRunBufferBytes + entry - 1) / entry;
  for (std::size_t from = 0; from < formatted_.size(); from += per_write * entry) {
    const std::size_t bytes = std::min(per_write * entry, formatted_.size() - from);
    spill_->write_at(spilled_bytes_, formatted_.data() + from, bytes);
    spilled_bytes_ += bytes;
  }
  if (spilled_bytes_ == std::uint64_t{count_} * entry) {
    UnfilledVector<char>().swap(formatted_);
    note_merge_starts(merge_parts_);
  }
}

SortedKeys::~SortedKeys() = default;

void SortedKeys::gather_run(RecNo first, std::uint32_t n, const std::function<void(RecNo rec, char* out)>& keys) {
  key_bytes_.resize(in_item() ? width_ : std::size_t{n} * width_);
  if (in_word()) words_.resize(n);
  else items_.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    char* key = key_bytes_.data() + (in_item() ? 0 : std::size_t{i} * width_);
    keys(first + i, key);
    const std::uint64_t prefix = prefix_at(key, 0, width_);
    if (in_word()) words_[i] = (prefix & 0xFFFFFFFF00000000ull) | i;
    else items_[i] = Item{prefix, i};
  }
}

void SortedKeys::format_run(std::size_t parts) {
  const std::size_t entry = width_ + sizeof(RecNo);
  const auto first = static_cast<RecNo>(1 + formatted_bytes_ / entry);
  Run run;
  run.base = formatted_bytes_;
  run.count = static_cast<std::uint32_t>(items_.size());
  formatted_.resize(items_.size() * entry);
  const std::size_t threads = std::max<std::size_t>(1, parts);
  run_parts(threads, [&](std::size_t part) {
    for (std::size_t i = items_.size() * part / threads; i < items_.size() * (part + 1) / threads; ++i) {
      const Item& item = items_[i];
      char* at = formatted_.data() + i * entry;
      std::memcpy(at, key_bytes_.data() + std::size_t{item.rec} * width_, width_);
      const RecNo rec = first + item.rec;
      std::memcpy(at + width_, &rec, sizeof rec);
    }
  });
  for (std::size_t i = 0; i < items_.size(); i += kSampleEvery)
    run.samples.insert(run.samples.end(), formatted_.data() + i * entry, formatted_.data() + (i + 1) * entry);
  formatted_bytes_ += formatted_.size();
  runs_.push_back(std::move(run));
}

void SortedKeys::release_buffers() {
  UnfilledVector<std::uint64_t>().swap(words_);
  UnfilledVector<Item>().swap(items_);
  UnfilledVector<char>().swap(key_bytes_);
}

void SortedKeys::sort() {
  if (spill_ || sorted_) return;  // a run is sorted as it is gathered
  sort_gathered();
  sorted_ = true;
}

void SortedKeys::sort_gathered(std::size_t parts) {
  if (in_word()) {
    // The record number fills the low half: the key is the high half alone.
    UnfilledVector<std::uint64_t> scratch(words_.size());
    if (!words_.empty()) radix_sort(words_.data(), scratch.data(), words_.size(), 4, [](std::uint64_t v) { return v; });
    return;
  }
  sort_items_on(parts, items_, key_bytes_.data(), width_);
}

RecNo SortedKeys::take(std::size_t i, char* out) {
  if (spill_) {
    if (!in_order_) in_order_ = std::make_unique<Cursor>(*this, 0);
    return in_order_->next(out);
  }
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
  if (!spill_ && !in_item() && ahead < items_.size())
    __builtin_prefetch(key_bytes_.data() + std::size_t{items_[ahead].rec} * width_);
}

void SortedKeys::release() {
  release_buffers();
  in_order_.reset();
  runs_.clear();
  start_places_.clear();
  start_positions_.clear();
  spill_.reset();
}

}  // namespace kelv::rt::index
