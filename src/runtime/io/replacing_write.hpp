#pragma once
// The one way a file is rewritten whole: a new file beside it, made durable, then
// renamed over it, so readers see the old file or the new one and never half of one.

#include <functional>
#include <string>

#include "runtime/io/file_system.hpp"

namespace kelv::rt::io {

// Creates path + ".$$$", lets `write` fill it, syncs it and renames it over path. When
// `write` or the sync raises, the new file is removed, the old one stays and the error
// goes on to the caller.
void write_replacing(FileSystem& fs, const std::string& path, const std::function<void(File&)>& write);

}  // namespace kelv::rt::io
