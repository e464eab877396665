#pragma once
// Which help topic F1 shows: the key of the help table's record, from the waiting
// procedure, HELPWORD and the number of the highlighted pop-up item (VALUE when no pop-up
// menu waits). Every test is the system's text equality (the value begins with the word),
// tried in a fixed order: "FILECNVT" before "FILE", the record screens before "ADDREC".

#include <string>
#include <string_view>

namespace kelv::help {

// value = word with exact comparison off: the value begins with the word.
inline bool is(std::string_view value, std::string_view word) { return value.starts_with(word); }

// "NO_HELP" where no topic fits, a key the help table has no text for.
std::string help_topic(std::string_view proc, std::string_view helpword, int ret_val);

}  // namespace kelv::help
