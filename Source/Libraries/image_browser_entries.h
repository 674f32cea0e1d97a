#pragma once
// What the image browser lists: the image files of one folder, each with its type and picture size, in
// one growing block of entries sorted by name; the grid the entries are shown in; the name of a chosen
// cell. The picture sizes come from the file formats' size readers, which the shell hands in.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

// An entry in the block: the file type (4 bytes), width and height (2 bytes each), then the file name,
// length-prefixed.
constexpr int32_t kBrowserEntryHead = 8;
constexpr int32_t kBrowserBlockStep = 500;
constexpr int16_t kBrowserCellWidth = 127;

struct browser_entries {
    std::vector<uint8_t> block;
    // Offsets of the entries in the block: 32-bit, since a folder of many long names passes 64 KB.
    std::vector<int32_t> offsets;
    int32_t count() const { return int32_t(offsets.size()); }
    const uint8_t* entry(int32_t k) const { return block.data() + offsets[size_t(k)]; }
    int32_t entry_size(int32_t k) const { return kBrowserEntryHead + 1 + entry(k)[kBrowserEntryHead]; }
};

// The picture size of a listed file: false when its reader cannot tell.
using browser_size_reader = bool (*)(int16_t volume, int32_t folder, ConstStringPtr name, OSType type,
                                     int32_t* height, int32_t* width);
void set_browser_size_reader(browser_size_reader reader);

// The seven types the browser lists ('8BPS', 'BMP ', 'GIFf', 'JPEG', 'PICT', 'RIFF', 'TIFF'; only
// 'RIFF' for native documents only), and the entry of string list 1 that labels each (0: not listed).
bool is_browser_type(OSType type, bool native_only);
int16_t browser_type_label(OSType type);
// A folder entry's type: its own type code when listed, else the one its extension names.
OSType browser_file_type(OSType own, ConstStringPtr name);

// Files of the listed types in the folder (folders themselves are not).
int32_t count_browser_files(int16_t volume, int32_t folder, bool native_only);
// At most `most` of them with their sizes (0 x 0 when the reader cannot tell), sorted by name; false when
// memory is short.
bool collect_browser_entries(int16_t volume, int32_t folder, bool native_only, int32_t most,
                             browser_entries* out);
// Byte by byte as signed characters (bytes from 0x80 first), case kept, a prefix first.
int compare_browser_names(ConstStringPtr a, ConstStringPtr b);

// The name in a cell's data of which `read` bytes were read (length-prefixed into out): only the bytes
// that were read, empty when the data ends before the name.
void browser_cell_name(const uint8_t* data, int32_t read, unsigned char* out);

// The dialog's grid in a monitor rectangle: the rectangle moved down by the menu bar and 40 and inset by
// 8, columns of 127 and rows of the cell height in it (at least one of each), the dialog's content size
// and its top-left corner (at the inset corner when the grid does not fit).
struct browser_grid {
    int16_t columns, rows;
    int16_t content_width, content_height;
    Point position;
};
browser_grid layout_browser_grid(const Rect& monitor, int16_t menu_bar, int16_t cell_height);
// 161 pixels, 159 on Japanese systems.
int16_t browser_cell_height(bool japanese);
