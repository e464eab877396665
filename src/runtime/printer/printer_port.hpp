#pragma once
// The first parallel printer on the host, as KELV_PRINTER sets it up (PrinterSetting). A
// connection is opened when the printer is first asked for (the readiness test or a
// write) and lasts until the job ends: a device stays open, a spooler command keeps its
// input open and prints the job once that is closed. A write the printer refuses drops the
// connection, so the next one opens it again: a printer switched on again, or a spooler
// started anew, takes what is left. A write counts as taken once the pipe holds it, so what
// a spooler that ended left unread in its pipe goes first to the next connection.

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "runtime/printer/output_device.hpp"
#include "runtime/printer/printer_setting.hpp"

namespace kelv::rt {

class PrinterPort final : public OutputDevice {
 public:
  explicit PrinterPort(PrinterSetting setting);
  ~PrinterPort() override;
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // ISPRINTER: a connection is open, or one can be opened now (the device opens for
  // writing, the command starts); it is kept for the job. Never ready without a setting.
  bool ready() override;
  // Sends bytes in order; how many the printer took. Opens a connection when none is open.
  std::size_t write(std::string_view bytes) override;
  // Ends the job: the device is closed, the command's input ends.
  void close() override;

 private:
  bool open();
  bool open_device();
  bool start_command();
  // Writes bytes in order; how many the connection took. Drops it when it refuses them,
  // keeping what its reader left unread; broken_pipe tells that SIGPIPE was raised.
  std::size_t send(std::string_view bytes, bool& broken_pipe);
  void drop_connection();
  void reap_ended();

  PrinterSetting setting_;
  int fd_ = -1;
  std::size_t pipe_size_ = 0;  // what the connection's pipe holds at most; 0 for none
  std::string sent_;           // the last bytes the connection took, pipe_size_ of them at least
  std::string unread_;         // taken by an earlier connection but never read from it
  pid_t command_ = -1;
  std::vector<pid_t> ended_;  // commands whose input was closed, not yet seen to exit
};

}  // namespace kelv::rt
