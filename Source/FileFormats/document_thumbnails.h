#pragma once
// Thumbnails of saved documents: every save leaves the document reduced to 120 pixels on its longer side
// as a 'PICT' resource, named after the document's file name, in the thumbnail file of the document's
// folder, where the open dialog's preview finds it. The thumbnail files are the program's own: they live
// in the user folder's "Thumbnails" folder, never beside the user's pictures.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;

constexpr int16_t kThumbnailSide = 120;

// The thumbnail file's name (text 13 of string list 3, or the program's own name when that text is
// missing or not one file name) into a 256-byte buffer.
void thumbnail_file_name(unsigned char* name);

// The thumbnail file of a document folder: in the user folder's "Thumbnails" folder (made when create is
// set), named by thumbnail_file_name and a hash of the document folder's path; false when the document
// folder, the user folder or (without create) the thumbnails' folder is missing.
bool thumbnail_file_place(int16_t volume, int32_t folder, bool create, int16_t* out_volume, int32_t* out_folder,
                          unsigned char* out_name);

// Rows and columns of the thumbnail of a canvas of rows x columns: 120 on the longer side, the other
// side scaled down with integer division (at least 1).
void thumbnail_size(int16_t rows, int16_t columns, int16_t* out_rows, int16_t* out_columns);

// Creates the thumbnail file of the canvas's folder when needed and stores the canvas's thumbnail in it;
// the current resource file is the same afterwards. Nothing happens without memory or a file name.
void store_folder_thumbnail(canvas* c);
// Renders the canvas's thumbnail and stores it in the current resource file.
void store_document_thumbnail(canvas* c);
// Stores a picture in the current resource file under the canvas's file name (case-folded unless the
// system is Japanese), replacing a picture of that name; takes the picture block in every case.
void store_thumbnail_picture(Handle picture, canvas* c);

// The stored picture of a file of that folder, as a block of the caller's; null when the thumbnail file
// or the picture is missing.
[[nodiscard]] Handle load_folder_thumbnail(int16_t volume, int32_t folder, ConstStringPtr file_name);
