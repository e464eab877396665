#pragma once
// The dBASE III memo file (.DBT) beside a table with memo fields. 512-byte blocks;
// block 0 holds the number of the next free block (little endian) at offset 0. A memo
// starts at a block and ends with 1Ah 1Ah; its field in the record holds the block number
// as ten digits (right-aligned), blank for no memo. Memos are never rewritten in place:
// a new text goes to the next free block, as dBASE III does.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/io/file_system.hpp"

namespace kelv::rt {

constexpr std::size_t kDbtBlockSize = 512;

class DbtMemoFile {
 public:
  DbtMemoFile(const DbtMemoFile&) = delete;
  DbtMemoFile& operator=(const DbtMemoFile&) = delete;

  // Opens an existing memo file; raises an Open error when it cannot be opened and a
  // Database error when its header block is cut short.
  static std::unique_ptr<DbtMemoFile> open(io::FileSystem& fs, const std::string& path,
                                           bool writable);
  // Creates an empty memo file (header block only), replacing any file of that name.
  static std::unique_ptr<DbtMemoFile> create(io::FileSystem& fs, const std::string& path);

  // The text of the memo a record's field points to ("" for a blank pointer). Raises a
  // Database error for a pointer that is not a number, lies outside the file or leads
  // to a memo without its end mark.
  std::string read(std::string_view field_bytes);

  // Stores text in new blocks and returns the ten bytes for the record's field. The
  // blocks are written before the header's free-block number, so a failure leaves the
  // memos already stored readable.
  std::string write(std::string_view text);

  // The memo file that belongs to a table: same folder and stem, extension DBT in the
  // case of the table's extension (an existing file of any case is preferred).
  static std::string path_for_table(io::FileSystem& fs, const std::string& table_path);

 private:
  DbtMemoFile(std::unique_ptr<io::File> file, std::string path, std::uint32_t next_free);

  std::unique_ptr<io::File> file_;
  std::string path_;
  std::uint32_t next_free_;
};

}  // namespace kelv::rt
