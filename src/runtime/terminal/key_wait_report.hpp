#pragma once
// A report of the terminal's key waits, for programs that drive this one through a
// terminal (the terminal tests): they send a key when the program is ready for it instead
// of guessing how long it takes. Asked for by KELV_KEY_WAIT_FD, the number of a
// descriptor (3 or above) open for writing; without it nothing is reported. One record
// per event, each a line:
//   ready KEYS LIMIT ROWS  the terminal waits for a key with nothing typed ahead; KEYS
//                    keys were read since the start; LIMIT is the wait's time limit in
//                    milliseconds (a notice), 0 for none; the ROWS lines that follow are
//                    the text it shows (trailing blanks cut; 0 rows when the screen is not
//                    text it shows whole)
//   lent             a child program has the terminal
//   back             the terminal is this program's again
// A reader that goes away only ends the report, never the program.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelv::rt {

class KeyWaitReport {
 public:
  // The report the environment asks for, or none.
  static std::unique_ptr<KeyWaitReport> from_environment();
  // Reports on fd, which children do not inherit.
  explicit KeyWaitReport(int fd);
  KeyWaitReport(const KeyWaitReport&) = delete;
  KeyWaitReport& operator=(const KeyWaitReport&) = delete;

  void ready(std::uint64_t keys, std::int64_t limit_ms, const std::vector<std::string>& rows);
  void lent();
  void back();

 private:
  void put(const std::string& record);
  int fd_;
};

}  // namespace kelv::rt
