#pragma once
// The library mover: a modal dialog showing two libraries of one kind side by side as grids of
// thumbnails. A library is opened and closed on each side, a new one made on the right; an item is copied
// by dragging it to the other side, renamed (a double click, or Rename) and deleted (Delete, Backspace).
// The left side starts with the kind's current library, or the caller's library block file.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

struct library_file;

// Runs the dialog to its end (Done or Escape). library: the caller's block file for the block-file
// kinds (the current one when null); ignored for the others.
void run_library_mover(int16_t kind, library_file* library = nullptr);

// True when the resource file is the current library of a kind or a support file of the program, which
// the mover writes but never closes.
bool is_program_resource_file(int16_t file);
// True when the block file is the current image, pattern or nozzle portfolio.
bool is_open_portfolio(const library_file* library);

// For tests: the names listed on a side (0 left, 1 right) of the mover that is up, empty when none.
std::vector<std::string> mover_side_names(int side);
