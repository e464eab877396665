/*
 * Stores memo texts in whole blocks at the end of the used space and finds them again through the
 * ten-byte pointer that write returns and read parses. Opening or creating yields an object that
 * holds the file and the next free block number, which write advances both in the header and in
 * memory. Reading goes by the pointer and the file size alone and does not consult that number.
 */
#include "runtime/table/dbt_memo_file.hpp"

#include <cctype>

#include "runtime/error/error.hpp"
#include "runtime/io/little_endian.hpp"

namespace kelv::rt {
namespace {

constexpr char kMemoEnd = 0x1A;
// A memo longer than this is taken for damage, not data (dBASE III caps memos at 64 KB).
constexpr std::size_t kMaxMemo = 16u << 20;

[[noreturn]] void damaged(const std::string& path, const std::string& what) {
  raise({.kind = ErrorKind::Database, .description = "memo file damaged: " + what,
         .operation = "MEMO", .values = {path}});
}

std::uint32_t read_next_free(io::File& file, const std::string& path) {
  char b[4];
  if (file.read_at(0, b, 4) != 4) damaged(path, "header block too short");
  return io::get_u32(b);
}

std::string encode_header(std::uint32_t next_free) {
  std::string block(kDbtBlockSize, '\0');
  io::put_u32(block.data(), next_free);
  block[16] = 0x03;  // dBASE III
  return block;
}

}  // namespace

DbtMemoFile::DbtMemoFile(std::unique_ptr<io::File> file, std::string path, std::uint32_t next_free)
    : file_(std::move(file)), path_(std::move(path)), next_free_(next_free) {}

std::unique_ptr<DbtMemoFile> DbtMemoFile::open(io::FileSystem& fs, const std::string& path,
                                               bool writable) {
  auto file = fs.open(path, writable ? io::OpenMode::ReadWrite : io::OpenMode::Read);
  std::uint32_t next_free = read_next_free(*file, path);
  // Never hand out a block another writer already used, whatever its header says.
  const std::uint64_t blocks = (file->size() + kDbtBlockSize - 1) / kDbtBlockSize;
  // A partly filled last block counts as used: 1300 bytes give (1300 + 511) / 512 = 3, so a header
  // saying 2 is raised to 3 and the next memo starts at byte 1536.
  if (next_free < blocks) next_free = static_cast<std::uint32_t>(blocks);
  if (next_free == 0) next_free = 1;
  return std::unique_ptr<DbtMemoFile>(new DbtMemoFile(std::move(file), path, next_free));
}

std::unique_ptr<DbtMemoFile> DbtMemoFile::create(io::FileSystem& fs, const std::string& path) {
  auto file = fs.open(path, io::OpenMode::Create);
  const std::string header = encode_header(1);
  file->write_at(0, header.data(), header.size());
  return std::unique_ptr<DbtMemoFile>(new DbtMemoFile(std::move(file), path, 1));
}

std::string DbtMemoFile::read(std::string_view field) {
  std::uint64_t block = 0;
  bool any_digit = false;
  for (char c : field) {
    // Blanks and NULs are passed over wherever they stand; a field of nothing else means no memo,
    // as does block 0, which is the header.
    if (c == ' ' || c == '\0') continue;
    if (!std::isdigit(static_cast<unsigned char>(c))) damaged(path_, "memo pointer is not a number");
    block = block * 10 + static_cast<unsigned>(c - '0');
    any_digit = true;
  }
  if (!any_digit || block == 0) return {};
  const std::uint64_t size = file_->size();
  std::uint64_t at = block * kDbtBlockSize;
  if (at >= size) damaged(path_, "memo pointer past the end of the file");
  std::string text;
  char buf[kDbtBlockSize];
  while (true) {
    std::size_t got = file_->read_at(at, buf, sizeof buf);
    if (got == 0) damaged(path_, "memo without its end mark");
    for (std::size_t i = 0; i < got; ++i) {
      if (buf[i] == kMemoEnd) return text;
      text.push_back(buf[i]);
    }
    // Tested after each block without a mark, so a damaged file stops the loop just past 16 MB
    // instead of filling memory.
    if (text.size() > kMaxMemo) damaged(path_, "memo without its end mark");
    at += got;
  }
}

std::string DbtMemoFile::write(std::string_view text) {
  if (text.empty()) return std::string(10, ' ');
  const std::uint32_t block = next_free_;
  std::string data(text);
  data.push_back(kMemoEnd);
  data.push_back(kMemoEnd);
  // Rounds up to whole blocks: 510 characters and two marks fill one block exactly, 511 make 513
  // bytes and take two.
  data.resize((data.size() + kDbtBlockSize - 1) / kDbtBlockSize * kDbtBlockSize, '\0');
  file_->write_at(static_cast<std::uint64_t>(block) * kDbtBlockSize, data.data(), data.size());
  const std::uint32_t next = block + static_cast<std::uint32_t>(data.size() / kDbtBlockSize);
  char next_free[4];
  io::put_u32(next_free, next);
  file_->write_at(0, next_free, sizeof next_free);
  // Moved only after both writes: when one raises, the next memo takes the same block number
  // again.
  next_free_ = next;
  std::string pointer = std::to_string(block);
  // A 32-bit number has at most ten digits, so the count of blanks cannot drop below zero; block
  // 12 gets eight.
  return std::string(10 - pointer.size(), ' ') + pointer;
}

std::string DbtMemoFile::path_for_table(io::FileSystem& fs, const std::string& table_path) {
  const auto slash = table_path.find_last_of('/');
  const auto dot = table_path.find_last_of('.');
  // The dot must follow the last slash: in data.v2/ITEMS it belongs to the folder, and the whole
  // path is the stem.
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = has_ext ? table_path.substr(0, dot) : table_path;
  const bool lower_ext = has_ext && dot + 1 < table_path.size() &&
                         std::islower(static_cast<unsigned char>(table_path[dot + 1]));
  for (const char* ext : {".DBT", ".dbt", ".Dbt"})
    if (fs.exists(stem + ext)) return stem + ext;
  return stem + (lower_ext ? ".dbt" : ".DBT");
}

}  // namespace kelv::rt
