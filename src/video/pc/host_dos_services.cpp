/*
 * Answers the emulated PC's DOS requests from the host, shown as a single drive C. The current
 * directory is that of the host process, and file names are rewritten to host form before the file
 * system opens them.
 */
#include <filesystem>

#include "runtime/error/error.hpp"
#include "video/pc/dos_services.hpp"

namespace kelv::video::pc {
namespace {

constexpr int kDriveC = 2;

class HostDosServices final : public DosServices {
 public:
  explicit HostDosServices(rt::io::FileSystem& fs) : fs_(fs) {}

  int current_drive() override { return kDriveC; }

  std::optional<std::string> current_directory() override {
    std::error_code err;
    // The error_code overload reports a failure here without throwing.
    std::filesystem::path cwd = std::filesystem::current_path(err);
    if (err) return std::nullopt;
    // Dropping the root turns /radio/data into radio\data and the host root into an empty string.
    std::string dos = cwd.relative_path().string();
    for (char& c : dos) {
      if (c == '/') c = '\\';
    }
    while (!dos.empty() && dos.back() == '\\') dos.pop_back();
    return dos;
  }

  std::unique_ptr<rt::io::File> open_for_reading(const std::string& dos_name) override {
    std::string name = dos_name;
    if (name.size() >= 2 && name[1] == ':') {
      // Only drive C exists on the host.
      if ((name[0] | 0x20) != 'c') return nullptr;
      // "C:\A.PIC" goes on as "/A.PIC", absolute on the host, while "C:A.PIC" stays relative.
      name.erase(0, 2);
    }
    for (char& c : name) {
      if (c == '\\') c = '/';
    }
    // A bare "C:" is empty by now.
    if (name.empty()) return nullptr;
    try {
      if (fs_.is_directory(name)) return nullptr;
      return fs_.open(name, rt::io::OpenMode::Read);
    } catch (const rt::Error&) {
      return nullptr;
    }
  }

 private:
  // Held by reference, so the file system must outlive this object.
  rt::io::FileSystem& fs_;
};

}  // namespace

std::unique_ptr<DosServices> host_dos_services(rt::io::FileSystem& fs) {
  return std::make_unique<HostDosServices>(fs);
}

}  // namespace kelv::video::pc
