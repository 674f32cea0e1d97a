#pragma once
// Opening an existing file or making a new one: the open dialog offers a New button, and the save dialog
// then asks for the new file's name.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct folder_location;

// Offers files of first_type (and second_type unless 0; every file when first_type is 0). With New, a
// new resource file of first_type and creator is made under the name given. start_folder, when given
// and holding a folder, is where the open dialog starts, and gets the dialog's folder back when a file was
// chosen. Answers the name, volume and folder of the file, and true; false when the user cancelled either
// dialog or the new file could not be made. A new name already taken by a file answers that file as it
// is (the name dialog here does not ask before replacing); one taken by a folder answers nothing.
bool open_or_create_file(ConstStringPtr prompt, StringPtr out_name, int16_t* out_volume, int32_t* out_folder,
                         OSType first_type, OSType second_type, OSType creator,
                         folder_location* start_folder);
