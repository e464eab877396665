#pragma once
// Where printer output goes: a device that takes bytes until it is not ready.

#include <cstddef>
#include <string_view>

namespace kelv::rt {

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  // Sends bytes in order; how many the device took: all of them, or fewer when it
  // stopped being ready part-way.
  virtual std::size_t write(std::string_view bytes) = 0;
  // Whether it can take output now.
  virtual bool ready() { return true; }
  // The end of a job: what the device needs to finish it (a spooler prints it).
  virtual void close() {}
};

}  // namespace kelv::rt
