#pragma once
// The open dialog's preview of the selected file: its picture size and memory size as texts, and the
// stored thumbnail of its folder drawn into the 122 x 122 preview item (or the text for "no preview").
// A selection is redrawn only when it differs from the one drawn last.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

constexpr int16_t kPreviewItemSide = 122;

// The dialog's selected file: type, volume, folder and name.
struct open_selection_record {
    OSType type;
    int16_t volume;
    int32_t folder;
    Str255 name;
};
bool same_open_selection(const open_selection_record& a, const open_selection_record& b);

struct open_preview {
    bool drawn = false;       // false: the selection equals the one drawn last, nothing changed
    bool has_picture = false; // a thumbnail was found and drawn
    int32_t rows = 0, columns = 0;
    Str255 size_text{};           // item 1097
    Str255 memory_text{};         // item 1098
    std::vector<uint32_t> pixels; // the item's 122 x 122 pixels, 0x00RRGGBB (white where nothing is drawn)
};

// Rows and columns of the picture in the selected file, by the size reader of its type index; 0, 0 when
// the reader cannot tell (the open dialog's size line, the image browser's cells).
void query_picture_size(const open_selection_record& s, int16_t index, int32_t* rows, int32_t* columns);
// Builds the preview of a selection.
open_preview update_open_preview(const open_selection_record& selection);
// Forgets the selection drawn last, so that the next one is always drawn.
void reset_open_preview();

// The open dialog's preview column (the window layer's open_preview_hook): the 122 x 122 preview item
// framed at the top of box, centred, with its size and memory texts below it; the file selected in the
// dialog's list, or none. The preview last built is drawn again when the dialog is.
struct FileReply;
struct layer_window;
void draw_open_preview(layer_window* dialog, const Rect& box, const FileReply* selected);

// Formats a text by replacing each "%d" of the format in turn with the next number; any other text,
// other % sequences included, is copied as it stands, so a format from a resource cannot read beyond
// the numbers given.
void format_numbers(const unsigned char* format, const int32_t* numbers, int count, unsigned char* out);
