/*
 * Turns a file or standard input into lines, and gathers output for standard output or a replaced
 * file. The reader keeps its unread bytes between at_ and end_ of one buffer, with offset_ the
 * input position just past end_; next() takes lines from there and calls read_more() when no line
 * feed is left. The writer hands its text to a sink, so a fill function works the same for both
 * targets.
 */
#include "tables/exchange_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/error/error.hpp"
#include "runtime/io/replacing_write.hpp"

namespace kelv::data {

namespace {

constexpr std::size_t kReadBlock = 256 * 1024;

// Must directly follow the failed call, as errno is read here.
[[noreturn]] void stream_failed(const char* operation, const std::string& path) {
  rt::raise({.kind = rt::ErrorKind::Misc, .description = std::strerror(errno), .operation = operation,
             .values = {path}, .dos_error = rt::dos_error_from_errno(errno)});
}

}  // namespace

void require_exchange_file(rt::io::FileSystem& fs, const std::string& path) {
  if (!fs.exists(path) || fs.is_directory(path))
    rt::raise({.kind = rt::ErrorKind::Open, .description = "file not found", .operation = "OPEN", .values = {path},
               .dos_error = 2});
}

ExchangeReader::ExchangeReader(rt::io::FileSystem& fs, const std::string& path) : path_(path) {
  if (!is_standard_stream(path)) {
    require_exchange_file(fs, path);
    own_file_ = fs.open(path, rt::io::OpenMode::Read);
    file_ = own_file_.get();
  }
  buffer_.resize(kReadBlock);
}

// Starts at byte `from`, whose line is number `line`: line_ is one less because next() counts
// before it returns. `block` must be above 0, since doubling an empty buffer leaves no room to
// read into.
ExchangeReader::ExchangeReader(rt::io::File& file, std::string path, std::uint64_t from, int line, std::size_t block)
    : path_(std::move(path)), file_(&file), offset_(from), line_(line - 1) {
  buffer_.resize(block);
}

ExchangeReader::~ExchangeReader() = default;

std::size_t ExchangeReader::read_more() {
  if (ended_) return 0;
  // Keep the unread part, then fill the rest of the buffer.
  if (at_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
  }
  // Still full after the move means one unfinished line fills the buffer, so it doubles, from 256
  // KiB to 512 KiB at first.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  std::size_t got = 0;
  if (file_) {
    got = file_->read_at(offset_, buffer_.data() + end_, buffer_.size() - end_);
  } else {
    for (;;) {
      const ssize_t n = ::read(0, buffer_.data() + end_, buffer_.size() - end_);
      if (n >= 0) {
        got = std::size_t(n);
        break;
      }
      if (errno != EINTR) stream_failed("READ", path_);
    }
  }
  if (got == 0) ended_ = true;
  end_ += got;
  offset_ += got;
  return got;
}

// Leaves line_ as it was; false when the input ends before a line feed.
bool ExchangeReader::skip_past_line_feed() {
  for (;;) {
    const void* found = std::memchr(buffer_.data() + at_, '\n', end_ - at_);
    if (found) {
      at_ = std::size_t(static_cast<const char*>(found) - buffer_.data()) + 1;
      return true;
    }
    at_ = end_;
    if (ended_ || read_more() == 0) return false;
  }
}

bool ExchangeReader::next(std::string& line) {
  std::size_t scanned = at_;
  for (;;) {
    const void* found = std::memchr(buffer_.data() + scanned, '\n', end_ - scanned);
    std::size_t stop = found ? std::size_t(static_cast<const char*>(found) - buffer_.data()) : end_;
    if (found || ended_) {
      // A last line without a line feed still counts; input ending in one gives no extra empty
      // line.
      if (!found && at_ == end_) return false;
      std::size_t next_at = found ? stop + 1 : stop;
      // The buffer's first byte lies at offset_ - end_: with offset_ 1000, end_ 400 and stop 50,
      // the line feed is byte 650.
      line_end_at_ = found ? offset_ - end_ + stop : kNoLineEnd;
      if (stop > at_ && buffer_[stop - 1] == '\r') --stop;
      line.assign(buffer_.data() + at_, stop - at_);
      at_ = next_at;
      if (++line_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      if (line.size() > kLongestExchangeLine) break;
      return true;
    }
    // Stops the buffer growing without bound when no line feed comes.
    if (end_ - at_ > kLongestExchangeLine) {
      ++line_;
      break;
    }
    // Kept relative to at_, because read_more() moves the unread bytes to the front; bytes already
    // searched are not searched again.
    scanned = end_ - at_;
    read_more();
    scanned += at_;
  }
  rt::raise({.kind = rt::ErrorKind::Misc,
             .description = "line " + std::to_string(line_) + ": longer than " +
                            std::to_string(kLongestExchangeLine) + " bytes",
             .operation = "IMPORT", .values = {path_}});
}

void ExchangeWriter::flush() {
  if (!out_.empty()) sink_(out_);
  out_.clear();
}

void write_exchange_file(rt::io::FileSystem& fs, const std::string& path,
                         const std::function<void(ExchangeWriter&)>& fill) {
  if (is_standard_stream(path)) {
    ExchangeWriter out([&](std::string_view text) {
      // One write may take only part of the text, so the rest is offered again.
      while (!text.empty()) {
        const ssize_t n = ::write(1, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) stream_failed("WRITE", path);
        text.remove_prefix(std::size_t(n));
      }
    });
    fill(out);
    out.flush();
    return;
  }
  rt::io::write_replacing(fs, path, [&](rt::io::File& file) {
    std::uint64_t at = 0;
    ExchangeWriter out([&](std::string_view text) {
      file.write_at(at, text.data(), text.size());
      at += text.size();
    });
    fill(out);
    out.flush();
    // Written far faster than the disk takes it: the sync at the end would wait for all.
  }, rt::io::Holder::Nobody, rt::io::Ahead::Synced);
}

}  // namespace kelv::data
