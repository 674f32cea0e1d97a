#pragma once
// The texts of the shell's toggle items, each the string that names what choosing the item does next.
// Every producer writes into a 64-byte buffer; one that writes nothing leaves the buffer as it was.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;

void impasto_item_text(StringPtr out);
void tracing_paper_item_text(StringPtr out);
void layer_lock_item_text(StringPtr out);
void shape_attributes_item_text(StringPtr out);
void tools_palette_item_text(StringPtr out);
void brushes_palette_item_text(StringPtr out);
void controls_palette_item_text(StringPtr out);
void color_set_palette_item_text(StringPtr out);
void grid_item_text(StringPtr out);
void perspective_grid_item_text(StringPtr out);
void hsv_square_item_text(StringPtr out);
void color_info_item_text(StringPtr out);
// With null, the current canvas's current layer.
void layer_mask_item_text(StringPtr out, picture* layer);
