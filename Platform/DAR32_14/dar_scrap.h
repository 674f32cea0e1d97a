#pragma once
// The scrap: the system clipboard as the program sees it, 'TEXT' (8-bit text without its terminator)
// and 'PICT' (a picture in the scrap's form, below). The layer reaches the clipboard through the
// program's platform callback (kind 0 gets, 1 puts) and keeps its change count in the program's scrap
// globals, which the clipboard's change notices move.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

constexpr uint32_t kScrapText = 0x54455854;    // 'TEXT'
constexpr uint32_t kScrapPicture = 0x50494354; // 'PICT'
constexpr OSErr kScrapRefused = -42;           // the clipboard could not be opened to be emptied
constexpr OSErr kNoScrapOfType = -102;

// Empties the clipboard and moves the change count; kScrapRefused when it cannot be opened.
OSErr zero_scrap();
// Puts data of the type on the clipboard in place of what it held; memFullErr when the program's
// callback could not put it.
OSErr put_scrap(int32_t length, uint32_t type, const void* data);
// The byte count of the clipboard's data of the type, copied into destination (resized) when given;
// kNoScrapOfType when there is none.
int32_t get_scrap(Handle destination, uint32_t type);
// The change count of the scrap globals (0 before the layer knows them).
int16_t scrap_change_count();

// The scrap's picture form: a 10-byte header (u16 size of the whole block, then the frame as four 16-bit
// values 0, 0, height, width, in the machine's order), a 40-byte bitmap header and the rows of 32-bit
// pixels, bottom row first.
constexpr int32_t kScrapPictureHeader = 10;
constexpr int32_t kScrapBitmapHeader = 40;
// A recording of rows x columns white pixels; null without memory or for a size outside 1 to 32767.
Handle new_scrap_picture(int16_t rows, int16_t columns);
// The same for a picture with transparency: its bitmap has a 124-byte header whose bit fields name an
// alpha in the top byte of each pixel.
Handle new_scrap_picture_with_alpha(int16_t rows, int16_t columns);
// Copies count rows of pixels (`stride` apart) into the recording from row `top`; rows outside the frame
// are left out. Their colour is 0x00RRGGBB; a recording with alpha takes the top byte as the pixel's
// transparency (255 - alpha, the colour not multiplied by the alpha), a plain one leaves it out.
void record_scrap_picture_rows(Handle picture, int32_t top, int32_t count, const uint32_t* pixels,
                               int32_t stride);
// Draws rows [top, top + count) of a scrap picture of `columns` pixels a row into out, the bitmap of 24
// or 32 bits being read from the block: 0x00RRGGBB, or for a 32-bit bitmap whose bit fields name an alpha
// in its top byte, that pixel's transparency (255 - alpha) at the top, its colour not multiplied by the
// alpha. False when the block is damaged, its bitmap is of another form or its size is not rows x columns.
// A count of 0 only checks the block.
bool draw_scrap_picture_rows(Handle picture, int32_t rows, int32_t columns, int32_t top, int32_t count,
                             uint32_t* out);
