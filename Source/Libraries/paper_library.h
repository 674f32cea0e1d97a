#pragma once
// The paper library file: papers are 'FSPG' resources, each named, in the resource file the preferences
// name (found in the user folder by the contents manager). Adding a paper replaces one of the same name
// only when the user agrees.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The folder and file name of the paper library (name: 256 bytes, length-prefixed).
void paper_library_location(int16_t* volume, int32_t* folder, unsigned char* name);
// Stores the block as an 'FSPG' resource under the name (up to 31 characters). With ask set, an existing
// paper of that name is replaced only after alert 97 (its second answer keeps it, and the new block is
// freed); with select set the new paper becomes the current one. Message 562 when the file cannot be
// written. Takes the block whatever happens; true when it was stored.
bool add_paper_to_library(Handle paper, ConstStringPtr name, bool select, bool ask);
// The working paper library's open resource file, -1 when it cannot be opened.
int16_t working_paper_library_file();
// Shows the current paper again in the paper selector.
void refresh_paper_selector();
// Test support: the library file used in place of the preferences' one (null: theirs again).
void set_paper_library_for_testing(int16_t volume, int32_t folder, ConstStringPtr name);
