#include "runtime/terminal/terminfo_output.hpp"

#include <cstdio>

#include <curses.h>
#include <term.h>

namespace kelv::rt {

void put_capability(const char* cap) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's "not a string capability"
  if (cap && cap != reinterpret_cast<const char*>(-1)) tputs(cap, 1, std::putchar);
}

}  // namespace kelv::rt
