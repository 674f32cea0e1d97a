#pragma once
// The file dialogs that every kind of art-material library shares: choosing a library file of one kind
// (with a New button where the kind offers one) and naming a new, empty library.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Library kinds 1 to 10.
constexpr int16_t library_kind_paper = 1;
constexpr int16_t library_kind_selection_path = 2;
constexpr int16_t library_kind_look = 3;
constexpr int16_t library_kind_script = 4;
constexpr int16_t library_kind_image_portfolio = 5;
constexpr int16_t library_kind_gradient = 6;
constexpr int16_t library_kind_weave = 7;
constexpr int16_t library_kind_lighting = 8;
constexpr int16_t library_kind_pattern = 9;
constexpr int16_t library_kind_nozzle = 10;

// The kind's library file type ('P4SD' for scripts), 0 for any other number.
OSType library_file_type(int16_t kind);

// The open dialog of a library file of the kind: true when a file was chosen or a new one made (the
// caller opens it), with its volume, folder and name. The dialog starts in the kind's remembered folder
// and remembers the folder of the file chosen.
bool choose_library_file(int16_t kind, int16_t* vRefNum, int32_t* dirID, StringPtr name);
// The save dialog that names a new library of the kind, which is then made empty: true when it was made.
// New script libraries are made here; the other kinds' files are made by their own libraries, so for
// them this answers false.
bool create_new_library(int16_t kind, int16_t* vRefNum, int32_t* dirID, StringPtr name);
