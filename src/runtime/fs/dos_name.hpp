#pragma once
// A DOS file name taken apart: optional drive letter, whether it starts at the root,
// and its components. Pure text work; runtime/fs/dos_files.hpp finds the host files.

#include <string>
#include <string_view>
#include <vector>

namespace kelv::rt {

struct DosName {
  char drive = 0;           // 'A'..'Z' when the name has "X:", else 0 (the current drive)
  bool from_root = false;   // a separator followed the drive (or began the name)
  std::vector<std::string> parts;  // components as written, "." and ".." included
  bool ends_with_separator = false;
};

// Splits a DOS name. Surrounding blanks are dropped; "\" and "/" both separate; empty
// components (doubled separators) are dropped; the drive letter is upper-cased.
DosName parse_dos_name(std::string_view text);

// ASCII upper case, the folding DOS applies to names; other bytes are kept.
char dos_upper(char c);
std::string dos_upper(std::string_view text);
// The two names are equal without regard to ASCII case.
bool dos_same_name(std::string_view a, std::string_view b);

// A name DOS can hold: one to eight characters, optionally a point and up to three more,
// of the characters DOS allows in names (letters, digits, bytes above 127 and
// ! # $ % & ' ( ) - @ ^ _ ` { } ~).
bool is_short_dos_name(std::string_view name);

// "NUL" or "NUL.anything" in any case: the null device, present in every directory.
bool is_nul_device(std::string_view component);

}  // namespace kelv::rt
