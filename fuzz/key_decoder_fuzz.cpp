// The keyboard's decoder on arbitrary terminal bytes: every byte either completes keys,
// waits for more, or is dropped; a pause (a zero byte of input stands for one) flushes.
// Nothing may crash, and no input may leave bytes pending after a flush.

#include <cstdint>
#include <cstdlib>

#include "runtime/keyboard/key_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kelv::rt::KeyDecoder decoder;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size && data[i + 1] == 0) {
      decoder.flush();
      if (decoder.pending()) std::abort();
      ++i;
    } else {
      decoder.feed(data[i]);
    }
    while (decoder.has_key()) decoder.next_key();
  }
  decoder.flush();
  if (decoder.pending()) std::abort();
  while (decoder.has_key()) decoder.next_key();
  return 0;
}
