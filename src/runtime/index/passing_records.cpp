/*
 * Answers filter questions from a bitmap that is built lazily. Each public query first calls
 * refresh(), which rebuilds the bits only when they are stale or the fingerprint has changed,
 * through the filler if there is one and otherwise by testing record after record. Change notices
 * then adjust single bits in place. Searching and counting work on whole 64-bit words, so they
 * rely on bits past records_ staying zero.
 */
#include "runtime/index/passing_records.hpp"

#include <algorithm>
#include <bit>

namespace kelv::rt::index {

PassingRecords::PassingRecords(RecordSource& source, Predicate passes, Fingerprint fingerprint,
                               Marker mark)
    : source_(source), passes_(std::move(passes)), fingerprint_(std::move(fingerprint)) {
  if (!mark) return;
  fill_ = [mark = std::move(mark)](std::vector<std::uint64_t>& bits) {
    mark([&bits](RecNo rec) {
      // The bound is the bitmap's whole words, so a mark slightly past the last record can land
      // here; refresh() clears it afterwards.
      if (rec >= 1 && rec <= bits.size() * 64) bits[(rec - 1) / 64] |= std::uint64_t{1} << ((rec - 1) % 64);
    });
  };
}

PassingRecords::PassingRecords(RecordSource& source, Predicate passes, Fingerprint fingerprint, Filler fill)
    : source_(source), passes_(std::move(passes)), fingerprint_(std::move(fingerprint)), fill_(std::move(fill)) {}

void PassingRecords::set(RecNo rec, bool on) {
  const std::size_t i = rec - 1;
  if (i / 64 >= bits_.size()) bits_.resize(i / 64 + 1, 0);
  const std::uint64_t mask = std::uint64_t{1} << (i % 64);
  bits_[i / 64] = on ? (bits_[i / 64] | mask) : (bits_[i / 64] & ~mask);
}

void PassingRecords::clear_past_end() {
  // With 70 records, 70 % 64 = 6 keeps the low six bits of the second word, records 65 to 70. A
  // multiple of 64 leaves no spare bits, and zero records leave no last word to touch.
  if (records_ % 64 != 0) bits_.back() &= (std::uint64_t{1} << (records_ % 64)) - 1;
}

void PassingRecords::refresh() {
  std::string now = fingerprint_ ? fingerprint_() : std::string();
  if (fresh_ && now == seen_) return;
  seen_ = std::move(now);
  records_ = source_.record_count();
  bits_.assign((std::size_t{records_} + 63) / 64, 0);
  if (fill_) {
    fill_(bits_);
    clear_past_end();
  } else {
    for (RecNo rec = 1; rec <= records_; ++rec)
      if (passes_(source_.record(rec))) set(rec, true);
  }
  fresh_ = true;
}

bool PassingRecords::passes(RecNo rec) {
  refresh();
  if (rec == 0 || rec > records_) return false;
  return (bits_[(rec - 1) / 64] >> ((rec - 1) % 64)) & 1;
}

RecNo PassingRecords::next_after(RecNo rec) {
  refresh();
  std::size_t i = rec;  // bit index of rec + 1
  while (i < records_) {
    // After rec 70, i is 70 and the shift by 6 puts record 71 at bit 0; four trailing zeros then
    // mean record 75.
    const std::uint64_t word = bits_[i / 64] >> (i % 64);
    if (word != 0) {
      i += static_cast<std::size_t>(std::countr_zero(word));
      return i < records_ ? static_cast<RecNo>(i + 1) : 0;
    }
    i = (i / 64 + 1) * 64;
  }
  return 0;
}

RecNo PassingRecords::prev_before(RecNo rec) {
  refresh();
  std::size_t end = (rec == 0 || rec > records_) ? records_ : rec - 1;  // bits [0, end)
  while (end > 0) {
    const std::size_t i = end - 1;
    // Moves bit i to the top, dropping later records. Before rec 70, i is 68 and the shift 59;
    // three leading zeros then give record 66.
    const std::uint64_t word = bits_[i / 64] << (63 - i % 64);
    if (word != 0) return static_cast<RecNo>(i - static_cast<std::size_t>(std::countl_zero(word)) + 1);
    end = (i / 64) * 64;
  }
  return 0;
}

std::size_t PassingRecords::count() {
  refresh();
  std::size_t n = 0;
  for (std::uint64_t w : bits_) n += static_cast<std::size_t>(std::popcount(w));
  return n;
}

void PassingRecords::adopt(std::vector<std::uint64_t> bits, RecNo records, std::string values) {
  bits_ = std::move(bits);
  records_ = records;
  // Resizing comes first, since clear_past_end() masks whatever word is last.
  bits_.resize((std::size_t{records_} + 63) / 64, 0);
  clear_past_end();
  seen_ = std::move(values);
  fresh_ = true;
}

void PassingRecords::judge_again(RecNo rec) {
  if (rec == 0 || rec > source_.record_count()) return;
  // Records between the old end and rec read as not passing until they are judged too.
  records_ = std::max(records_, rec);
  set(rec, passes_(source_.record(rec)));
}

void PassingRecords::appended(RecNo rec, std::string_view record) {
  // A stale bitmap is rebuilt whole at the next query, so judging now would be wasted.
  if (!fresh_) return;
  records_ = std::max(records_, rec);
  set(rec, passes_(record));
}

void PassingRecords::replaced(RecNo rec, std::string_view, std::string_view new_record) {
  if (fresh_) set(rec, passes_(new_record));
}

void PassingRecords::deletion_changed(RecNo rec, bool) {
  // A filter may test the deletion mark, so the record is judged again.
  if (fresh_) set(rec, passes_(source_.record(rec)));
}

}  // namespace kelv::rt::index
