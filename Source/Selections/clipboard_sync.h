#pragma once
// The exchange of the program's clipboard picture with the system clipboard (the window layer's scrap):
// the picture leaves as a 'PICT' when the program is deactivated or quits, and another program's picture
// comes in when the scrap's change count moves; texts cross as 'TEXT'. Also the selection outline as the
// shell drives it.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// Imports the scrap's picture when the scrap's change count differs from the last one seen, and keeps
// the new count.
void sync_clipboard();
// Makes the scrap's picture the clipboard picture (error 133 when it cannot be read).
void import_clipboard_picture();
// Puts the clipboard picture on the scrap, asking first when it is larger than 0x80000 bytes; true when
// it asked (or the question is already showing).
bool export_clipboard_picture();
// Empties the scrap and forgets the clipboard picture.
void reset_clipboard();
// Empties the scrap; its refusal (-42) is reported as error 18.
int16_t zero_scrap_checked();
// The byte count of the scrap's text (0 when none).
int32_t clipboard_text_size();
// The scrap's text as a new zero-terminated block (null when there is none).
Handle get_clipboard_text();
// Puts the zero-terminated text on the scrap in place of what it held (not while the export question is
// showing).
void put_clipboard_text(const char* text);

// There is a clipboard picture; it is newer than the system clipboard.
bool has_clipboard_picture();
bool clipboard_has_own_content();
// Brings the mask list up to date after a stroke.
void refresh_mask_list();
// True when the canvas has a rectangular active selection (then *rectangular, when given, becomes 1), a
// selection mask or selected friskets; false for null.
bool canvas_has_selection(const canvas* c, uint8_t* rectangular);
bool canvas_has_selection(const canvas* c);
// True when the canvas is a document canvas with a current layer.
bool canvas_has_current_layer(const canvas* c);
