#pragma once
// DOS file patterns as directory searches read them: the name and the extension are
// matched apart (split at the last "."), without regard to case; "?" matches one
// character or none at the end of the part; "*" matches the rest of its part and
// whatever follows it inside that part is ignored. "*.MDF" matches "kelv.mdf";
// "*" alone matches only names without an extension; "*.*" matches every name.

#include <string_view>

namespace kelv::rt {

bool has_wildcards(std::string_view pattern);

// The file name (no directory) matches the pattern (no directory).
bool dos_pattern_matches(std::string_view pattern, std::string_view name);

}  // namespace kelv::rt
