#pragma once
// The program's public variables: shared state that lives from start-up to the end.
// Members keep the variables' own names in lower case; their types are the variables'
// types (C text, N number, L logical). Variables that start "unset" hold the false of
// their declaration until assigned: here that is the empty text, 0 or false. VALUE, the
// number of the choice last made in a pop-up menu, is kept by the toolkit (ui.value()).

#include <optional>
#include <string>

namespace kelv::ctx {

struct Globals {
  bool incolor = false;          // colour attributes (true) or monochrome
  int startmode = 0;             // BIOS video mode found at start
  std::string dbffile;           // the open frequency table as used to open it
  std::string inuse;             // its name and extension, for the status line
  bool s_found = false;          // a frequency table is open
  bool c_found = false;          // the code table exists
  std::string group_open;        // the open group, "" for none
  bool adding = false;           // the record screen enters new records
  std::string s_index[6];        // S_INDEX1 ... S_INDEX6
  bool saved = false;            // a record was stored with F10
  std::string title;             // title of the current menu
  bool prnquery = false;         // the print run takes the records of a query
  std::string drive;             // data drive, "C:"
  std::optional<int> drivenum;   // 1 for A: ... 7 for G:; empty for any other drive ("")
  std::string path;              // data directory, always ending in "\"
  std::string homedrive;         // DOS current drive at start
  std::string homepath;          // DOS current directory at start, "\" for the root
  std::string startcolor;        // colour setting found at start
  std::string filt;              // the current query condition
  std::string old_group;         // the open group kept aside during a group search
  bool help_found = false;       // the help table is open in work area B
  std::string helpword;          // help topic of the menu in use
  bool filtered = false;         // the group filter is in force
  int videoerror = 0;            // result of the last video-mode switch
  int newmode = 0;               // video mode of the program's text screens
  bool scr_blank = false;        // blank the display while the main screen is drawn
  bool starterror = false;       // data files are being created or rebuilt at start-up
  std::string maincolor;
  std::string menucolor;
  std::string shadow;            // "" means boxes without shadow
  std::string popcolor;
  int kount = 0;                 // records a print list is to take (a query's, the marked ones)
  std::string longform;          // "C" condensed or "E" expanded list
};

}  // namespace kelv::ctx
