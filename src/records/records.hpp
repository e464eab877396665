#pragma once
// Search and record editing: the keyed searches of the search menu, the match display
// with its record actions, the record screen with its copies, the comment editor, the
// browse and the merge of another file.

#include <string>
#include <vector>

#include "context/app.hpp"
#include "runtime/value/value.hpp"

namespace kelv::records {

// One keyed search on `srch_type` ("agency_nam" ... "position", or "code_num" for the
// code table): asks for the text, seeks it and shows the first match, or NOT_FOUND.
void SEARCH(ctx::App& app, const std::string& srch_type);

// The match display over the current record, the first match of `field1` beginning with
// `field_1` in the open group; returns on Quit, standing on the record last shown.
void EDIT_FINDS(ctx::App& app, std::string& field1, std::string& field_1);
// Draws the ten fields of the current record on rows 6 to 15 in the colour in force.
void DISP_FINDS(ctx::App& app);
// "Only v3.5x Comments May Be Read" for up to three seconds; the screen as it was.
void BADVERSION(ctx::App& app);

// The record screen over the current table: adds a record when ADDING, else edits the
// current one. F10 stores (CTRLW), Esc abandons.
void KELVSCRN(ctx::App& app);
// F10 on a record screen: stores the copies (the current record, or a new one when
// ADDING), sets SAVED and puts Esc in the keyboard buffer.
void CTRLW(ctx::App& app);
// Declares a memory variable for every field of the current table that is not a memo:
// the current record's value when `whatdo` is a true logical, else the blank of its type.
// Returns "".
std::string AUTOSTOR(ctx::App& app, const rt::Value& whatdo);
// Replaces every field of the current record that is not a memo and has a memory variable
// of its name and type with that variable. Returns "".
std::string AUTOREP(ctx::App& app);
// The texts a record screen's input fields edit, kept in step with the memory variables of
// the same names (M->agency_nam ...) that AUTOSTOR makes and CTRLW and AUTOREP read.
class EntryCopies {
 public:
  EntryCopies(ctx::App& app, std::vector<std::string> names);
  // From the memory variables; a name that holds no text gives "".
  void take();
  // Into the memory variables.
  void put();
  // F10 in the middle of the read: CTRLW stores the values as typed.
  void store();
  std::string& text(std::size_t i) { return texts_[i]; }

 private:
  ctx::App& app_;
  std::vector<std::string> names_;
  std::vector<std::string> texts_;
};

// The adding menu: Add A Single Record, Merge Another File, back to the search menu.
void ADDRECS(ctx::App& app);

// The grid over the current table (the columns of the table SCREEN names) from the
// current record, with the user function named by `udf` ("db_udf"); a tone and no grid
// when the table or its filtered view has no record.
void BROWSE(ctx::App& app, const std::string& udf);
// The browse's user function for the grid's mode `dbmode` (the current column `fld` is
// not used): writes the DELETED and PRINT marks on row 1 and acts on the last key.
// Returns 0 to end the browse, 1 to go on.
int DB_UDF(ctx::App& app, int dbmode, int fld);


// Merge Another File: asks for a frequency file and adds all its records to the table
// in work area A, converting earlier formats (comments of 3.00 and 3.30 into comment
// files), or none of them; the table itself is refused with a message. Leaves area A
// selected on its first record in order 1.
void APPRECS(ctx::App& app);

// The comment editor over the current record's comment file.
void MEMO_EDIT(ctx::App& app);
// The editor's user function: insert mode off at start-up (mode 3); 0 in every mode.
int WP_UDF(ctx::App& app, int mode);
// F10 in the editor: Ctrl-W into the keyboard buffer, which saves and ends the edit.
void SAVEMEMO(ctx::App& app);

}  // namespace kelv::records
