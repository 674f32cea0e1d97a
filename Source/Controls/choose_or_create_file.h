#pragma once
// Choosing a file of one type, or making a new one: the open dialog offers a New button, and a second
// dialog then asks for the new file's name.
#include "Platform/DAR32_14/dar_files.h"

// Fills spec with the chosen or new file; false when the user cancelled either dialog or the new file
// could not be made. A new name that is already taken by a file keeps that file as it is and answers with
// it; one taken by a folder answers nothing.
bool choose_or_create_file(ConstStringPtr prompt, OSType type, OSType creator, FSSpec* spec);
