#include "runtime/io/replacing_write.hpp"

#include "runtime/error/error.hpp"

namespace kelv::rt::io {

void write_replacing(FileSystem& fs, const std::string& path, const std::function<void(File&)>& write) {
  const std::string temp = path + ".$$$";
  {
    auto file = fs.open(temp, OpenMode::Create);
    try {
      write(*file);
      file->sync();
    } catch (const Error&) {
      file.reset();
      try { fs.remove(temp); } catch (const Error&) {}
      throw;
    }
  }
  fs.rename(temp, path);
}

}  // namespace kelv::rt::io
