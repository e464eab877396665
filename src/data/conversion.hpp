#pragma once
// The file conversions of the conversion menu: a frequency table to a sequential file
// and back, and the reorganisation of a sequential file's columns. Names carry no drive
// or path: conversion reads and writes in the DOS current directory. Every output is
// written whole beside its place and renamed over it, so a failure leaves the old file.

#include <array>
#include <string>

#include "context/app.hpp"

namespace kelv::data {

// INFILE, OUTFILE (names with extension) and ANSWER (the overwrite answer), which the
// conversion menu declares for the conversions it runs.
struct ConversionFiles {
  std::string infile;
  std::string outfile;
  std::string answer;
};

// A frequency table to a new sequential file of its eight exchanged fields, every record
// in record order, deleted ones included.
void MDF_TO_SEQ(ctx::App& app, ConversionFiles& files);
// A new frequency table (without index files) from a sequential file, VERSION "3.50".
void SEQ_TO_MDF(ctx::App& app, ConversionFiles& files);
// Asks until the answer is "Y" or "N" whether OUTFILE may be replaced; "N" is offered.
std::string OVERWRITE(ctx::App& app, const std::string& outfile);

// The source columns of the eight exchanged fields (agency, frequency, callsign, city,
// county, state, group, comments), then the number of columns of a source line.
using SourcePositions = std::array<double, 9>;
// The Reorganize Sequential dialogue: file names, then the nine numbers, saved with
// Ctrl-W or F10 (CTRLW2) when none is 0; Esc leaves it.
void REMAKE(ctx::App& app, ConversionFiles& files);
// F10 in REMAKE's read: puts Ctrl-W (23) into the keyboard buffer.
std::string CTRLW2(ctx::App& app);
// Writes OUTFILE with the eight columns of INFILE's lines that `positions` name, through
// the transient tables TEMPLATE.MDF and temp.mdf, which are gone afterwards. A position
// beyond the source columns gives a blank column.
void MAKE_SEQ(ctx::App& app, const ConversionFiles& files, const SourcePositions& positions);

}  // namespace kelv::data
