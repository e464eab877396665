// Feeds arbitrary bytes to the index reader as an index file built for whatever its
// header claims, then walks, seeks and checks it. Any outcome but a crash, a hang or a
// sanitizer report is fine: damage must surface as a status or an rt::Error. The page
// checksums are made good first, so that mutations get past them into the b-tree code;
// the seeds are real index files of several pages.

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/error/error.hpp"
#include "runtime/index/index_file.hpp"
#include "runtime/index/index_format.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/little_endian.hpp"

using namespace kelv::rt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/kelv-fuzz-index-" + std::to_string(getpid()) + ".idx";
  io::FileSystem& fs = io::host_file_system();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at + index::kPageSize <= size; at += index::kPageSize) {
    char* page = bytes.data() + at;
    if (at == 0) io::put_u32(page + index::header_offset::kChecksum, index::checksum(page, index::kPageSize - 4));
    else io::put_u32(page, index::checksum(page + 4, index::kPageSize - 4));
  }
  io::write_all_replacing(fs, path, bytes);

  // Expect what the header says, so that the reader goes past the identity checks.
  index::IndexIdentity expected;
  if (size >= index::kPageSize) {
    using namespace index::header_offset;
    const char* h = bytes.data();
    expected.key_width = io::get_u32(h + kKeyWidth);
    expected.record_count = io::get_u32(h + kRecordCount);
    expected.change_stamp = io::get_u64(h + kStamp);
    const std::uint32_t len = io::get_u32(h + kExpressionLength);
    if (len <= index::kMaxExpressionLength && kExpression + len <= size) expected.key_expression.assign(h + kExpression, len);
  }
  try {
    index::OpenResult r = index::IndexFile::open(fs, path, expected, 64);
    if (r.index) {
      index::IndexFile& ix = *r.index;
      int steps = 0;
      for (index::Position at = ix.first(); at.valid() && steps < 100000; at = ix.next(at), ++steps) ix.key_at(at);
      for (index::Position at = ix.last(); at.valid() && steps < 200000; at = ix.prev(at), ++steps) ix.record_at(at);
      ix.seek("");
      ix.seek(std::string(1, 'A'));
      ix.verify();
    }
  } catch (const Error&) {
  }
  return 0;
}
