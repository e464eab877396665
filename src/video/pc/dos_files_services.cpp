/*
 * Answers the emulated PC's DOS requests from the run time's DOS file layer. It keeps only a
 * reference to that layer, so drive and directory changes made there show up in the next call.
 * File names are resolved there first, then opened through its file system.
 */
#include "runtime/error/error.hpp"
#include "video/pc/dos_services.hpp"

namespace kelv::video::pc {
namespace {

// DOS keeps the current directory in a 64-byte buffer with its NUL.
constexpr std::size_t kDosPathLimit = 63;

class DosFilesServices final : public DosServices {
 public:
  explicit DosFilesServices(rt::DosFiles& files) : files_(files) {}

  // Turns the leading letter into a number, 'C' to 2; this relies on an upper-case letter.
  int current_drive() override { return files_.current_drive()[0] - 'A'; }

  std::optional<std::string> current_directory() override {
    std::string dir = files_.current_directory().substr(1);  // DOS writes no leading "\"
    if (dir.size() > kDosPathLimit) return std::nullopt;
    return dir;
  }

  std::unique_ptr<rt::io::File> open_for_reading(const std::string& dos_name) override {
    try {
      rt::ResolvedName name = files_.resolve(dos_name);
      // A missing drive or file is turned away before a host path is asked for.
      if (name.kind == rt::ResolvedName::Kind::NoDrive || !name.exists) return nullptr;
      const std::string path = files_.host_path(dos_name);
      if (files_.file_system().is_directory(path)) return nullptr;
      return files_.file_system().open(path, rt::io::OpenMode::Read);
    } catch (const rt::Error&) {
      return nullptr;
    }
  }

 private:
  rt::DosFiles& files_;
};

}  // namespace

std::unique_ptr<DosServices> dos_files_services(rt::DosFiles& files) {
  return std::make_unique<DosFilesServices>(files);
}

}  // namespace kelv::video::pc
