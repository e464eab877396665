/*
 * Sends a capability through tputs, skipping both of tigetstr's failure values, null and -1.
 */
#include "runtime/terminal/terminfo_output.hpp"

#include <cstdio>

#include <curses.h>
#include <term.h>

namespace kelv::rt {

void put_capability(const char* cap) {
  if (cap && cap != reinterpret_cast<const char*>(-1)) tputs(cap, 1, std::putchar);
}

}  // namespace kelv::rt
