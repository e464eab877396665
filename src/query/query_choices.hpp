#pragma once
// What the query builder's three pick lists offer, row by row, and what each choice
// writes into the filter and onto the filter display.

namespace kelv::query {

struct FieldChoice {
  const char* prompt;
  const char* field;   // FIELD, as the filter names it
  const char* fieldn;  // FIELDN, as the filter display names it
  int width;           // the value's width: the field's width in the table
  char picture;        // every position of the value's picture
};

// Rows 5 to 12, from column 5.
constexpr FieldChoice kFields[] = {
    {"  Agency Name   ", "agency_nam", "Agency Name", 25, 'X'},
    {"  Frequency     ", "frequency", "Frequency", 10, '#'},
    {"  Callsign      ", "callsign", "Callsign", 8, 'X'},
    {"  City          ", "city", "City", 20, 'X'},
    {"  State         ", "state", "State", 2, 'X'},
    {"  County        ", "county", "County", 20, 'X'},
    {"  Group         ", "group", "Group", 20, 'X'},
    {"  Position      ", "position", "Position", 3, '#'},
};

struct OperatorChoice {
  const char* prompt;
  const char* op;  // OP, with its blanks
};

// Rows 5 to 11, from column 27. EQUAL TO is the first.
constexpr OperatorChoice kOperators[] = {
    {" =    EQUAL TO                 ", " == "},
    {" <>   NOT EQUAL TO             ", " <> "},
    {" <    LESS THAN                ", " < "},
    {" >    GREATER THAN             ", " > "},
    {" <=   LESS THAN OR EQUAL TO    ", " <= "},
    {" >=   GREATER THAN OR EQUAL TO ", " >= "},
    {" $    CONTAINS STRING          ", " $ "},
};
constexpr const char* kEqualTo = " == ";
constexpr const char* kContains = " $ ";

struct ConnectorChoice {
  const char* prompt;
  const char* addop;    // ADDOP, on the filter display
  const char* addoper;  // ADDOPER, in the filter
};

// Rows 5 to 7, from column 64; the third, DONE, adds no connector.
constexpr ConnectorChoice kConnectors[] = {
    {"   .AND.   ", " AND ", ".AND."},
    {"   .OR.    ", " OR ", ".OR."},
    {"   DONE    ", "", ""},
};
constexpr int kDone = 3;

}  // namespace kelv::query
