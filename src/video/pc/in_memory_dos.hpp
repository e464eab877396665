#pragma once
// DOS over files held in memory, for tests and the fuzz target: a fixed drive and
// directory and a set of named files. Names are matched exactly as given.

#include <map>
#include <optional>
#include <string>

#include "video/pc/dos_services.hpp"

namespace kelv::video::pc {

class InMemoryDos final : public DosServices {
 public:
  // Shared state, so a test can change it after handing the services to an EmulatedPc.
  struct State {
    int drive = 2;  // C
    std::optional<std::string> directory = "";  // nothing: DOS fails the query
    std::map<std::string, std::string> files;
  };

  explicit InMemoryDos(State& state) : state_(state) {}

  int current_drive() override { return state_.drive; }
  std::optional<std::string> current_directory() override { return state_.directory; }
  std::unique_ptr<rt::io::File> open_for_reading(const std::string& dos_name) override;

 private:
  State& state_;
};

}  // namespace kelv::video::pc
