#pragma once
// The image browser: a modal dialog (61) showing the image files of one folder as a grid of cells, each
// with the file's thumbnail from the folder's thumbnail file (or "No preview"), its name and a line with
// its size and type, sorted by name. The document open dialog offers it; a chosen file is the file to open.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The thumbnail the browser draws for a file of the folder: a 'PICT' block the caller frees, or null. The
// shell hands in the file formats' thumbnail files.
using browser_thumbnail_reader = Handle (*)(int16_t volume, int32_t folder, ConstStringPtr name);
void set_browser_thumbnail_reader(browser_thumbnail_reader reader);

// Shows the folder's files (only native documents when native_only). True when a file was chosen (a
// double click on its cell, or Open or Return with a cell selected); its name, length-prefixed (256
// bytes), goes to name. False on Cancel or Escape, without dialog 61 or without memory.
bool browse_image_folder(int16_t volume, int32_t folder, unsigned char* name, bool native_only);
