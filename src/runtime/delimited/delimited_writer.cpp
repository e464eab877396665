#include "runtime/delimited/delimited_writer.hpp"

namespace kelv::rt {
namespace {

constexpr std::size_t kFlushAt = 1 << 20;

}  // namespace

void DelimitedWriter::separate() {
  if (line_started_) buffer_.push_back(',');
  line_started_ = true;
}

void DelimitedWriter::add_text(std::string_view text) {
  separate();
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  buffer_.push_back('"');
  buffer_.append(text);
  buffer_.push_back('"');
}

void DelimitedWriter::add_bare(std::string_view text) {
  separate();
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  buffer_.append(text);
}

void DelimitedWriter::end_line() {
  buffer_.append("\r\n");
  line_started_ = false;
  flush_if_full();
}

void DelimitedWriter::flush_if_full() {
  if (buffer_.size() >= kFlushAt) finish();
}

void DelimitedWriter::finish() {
  if (buffer_.empty()) return;
  file_.write_at(written_, buffer_.data(), buffer_.size());
  written_ += buffer_.size();
  buffer_.clear();
}

}  // namespace kelv::rt
