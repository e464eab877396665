// Fuzz target for the exchange readers: the same bytes as a CHIRP CSV, as gqrx bookmarks
// and as SDR++ JSON bookmarks, each imported into a scratch table. A file that cannot be
// read must be an error, never a crash.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tables/chirp_csv.hpp"
#include "tables/gqrx_bookmarks.hpp"
#include "tables/sdrpp_bookmarks.hpp"
#include "runtime/error/error.hpp"

namespace {

const std::string& scratch_folder() {
  static const std::string path = [] {
    char pattern[] = "/tmp/kelv-fuzz-exchange-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    return std::string(pattern);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelv;
  const std::string in = scratch_folder() + "/IN", table = scratch_folder() + "/NEW.MDF";
  std::ofstream(in, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  rt::io::FileSystem& fs = rt::io::host_file_system();
  for (auto import : {data::chirp_import, data::gqrx_import, data::sdrpp_import}) {
    data::ExchangeWarnings warnings([](const std::string&) {});
    try {
      import(fs, in, table, true, warnings, 1);
    } catch (const rt::Error&) {
    }
  }
  // Comment files the imports made beside the table.
  for (const auto& e : fs.list(scratch_folder()))
    if (e.name.ends_with(".CMT")) fs.remove(scratch_folder() + "/" + e.name);
  return 0;
}
