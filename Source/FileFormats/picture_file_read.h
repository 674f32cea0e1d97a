#pragma once
// Reading an image file as one picture, for placing it into another document: a JPEG decoded into a plain
// picture, a document of any other kind with a reader (native, TIFF, PICT, BMP) read whole with its layers
// (the placer flattens them). Every failure shows
// its message and leaves nothing behind.
#include "Platform/DAR32_14/dar_files.h"

struct picture;

// The picture the file holds, or null after a message: the file cannot be opened (18, 347), its kind
// cannot be read yet (652) or is none the program knows (651), it is damaged (17) or there is no memory
// for it (11). Freed with dispose_layer.
[[nodiscard]] picture* read_picture_file(const FSSpec& spec);
