#pragma once
// A table in memory for the index tests: records of one text field, keyed on it.

#include <string>
#include <vector>

#include "runtime/index/record_source.hpp"

namespace kelv::test {

class FakeTable final : public rt::index::RecordSource {
 public:
  explicit FakeTable(std::size_t width) : width_(width) {}
  // Appends a record whose key field holds `key` (blank-padded); returns its number.
  rt::RecNo add(std::string key) {
    records_.push_back(make(std::move(key)));
    return static_cast<rt::RecNo>(records_.size());
  }
  std::string make(std::string key) const {
    key.resize(width_, ' ');
    return " " + key;
  }
  void set(rt::RecNo rec, std::string key) { records_[rec - 1] = make(std::move(key)); }
  rt::RecNo record_count() override { return static_cast<rt::RecNo>(records_.size()); }
  std::string_view record(rt::RecNo rec) override { return records_.at(rec - 1); }
  std::size_t width() const { return width_; }
  // The key function over these records: the field after the deletion flag.
  static std::string_view key_of(std::string_view record) { return record.substr(1); }
  void build_keys(rt::RecNo rec, char* out) {
    const std::string_view k = key_of(record(rec));
    std::copy(k.begin(), k.end(), out);
  }

 private:
  std::size_t width_;
  std::vector<std::string> records_;
};

}  // namespace kelv::test
