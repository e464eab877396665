#pragma once
// A fresh program context over a headless terminal, a virtual clock and a temporary
// folder that is drive C: and the folder the program starts in (C:\RADIO by default).
// Files go through the host's file system unless the test hands in its own.

#include <filesystem>
#include <string>

#include "context/app.hpp"
#include "runtime/clock/virtual_clock.hpp"
#include "runtime/terminal/headless_terminal.hpp"
#include "support/temp_dir.hpp"

namespace kelv::test {

struct TestApp {
  explicit TestApp(const std::string& start_dir = "RADIO",
                   video::pc::AdapterKind adapter = video::pc::AdapterKind::Vga,
                   rt::io::FileSystem& fs = rt::io::host_file_system())
      : start(start_dir.empty() ? drive_c.path() : drive_c.path() / start_dir),
        app(platform(adapter, fs)) {}

  // The host path of a file in the start folder.
  std::string file(const std::string& name) const { return (start / name).string(); }

  TempDir drive_c;
  std::filesystem::path start;
  rt::VirtualClock clock;
  rt::HeadlessTerminal terminal{clock};
  ctx::App app;

 private:
  ctx::Platform platform(video::pc::AdapterKind adapter, rt::io::FileSystem& fs) {
    std::filesystem::create_directories(start);
    rt::Environment env;
    env.set("KELV_DRIVES", "C=" + drive_c.path().string());
    return ctx::Platform{terminal, clock, fs, env, start.string(), adapter};
  }
};

}  // namespace kelv::test
