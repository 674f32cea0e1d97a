#pragma once
// The dab preview of the brush controls (element 23), the dab picture of the brush cursor, and the drag
// that sets the brush size on the canvas.
#include <cstdint>

#include "Brushes/brush_variant.h"
#include "Controls/alpha_blit.h"

// 0 shows the brush's footprint, 1 the dab's shape; a click on the preview flips it.
extern uint8_t dab_preview_mode;
// Set while a thumbnail draws the preview: the preview then leaves its record alone.
extern uint8_t dab_preview_thumbnail;

// The variant last shown in the preview, with the zoom (16.16) and the mode it was shown with.
struct DabPreviewRecord {
    BrushVariant variant;
    int32_t zoom;
    uint8_t mode;
};
extern DabPreviewRecord preview_variant;

// The current document's zoom (16.16), 1.0 without a document.
int32_t current_dab_zoom();
// The dab's size for the cursor and the preview: radius x zoom in 16.16 (0.9 of it for the flat dab types).
int32_t dab_preview_size(int32_t zoom);

// The dab at the current zoom into *handle, resized to the dab (the old block is freed when a new one
// takes its place): white, with the dab drawn dark. False when no block can be had.
bool make_dab_picture(pixel_handle* handle);
// Element 23's drawing for phase 2 (other phases return at once): the handle's Rect filled with the
// background, then the dab (mode 1, or the single-pixel dab) or the footprint, then copied to the port
// at the handle's Rect.
void draw_dab_preview(pixel_handle handle, GrafPtr port, int16_t phase, uint32_t background,
                      int16_t draw_mode);
// The element's own drawing into its frame, through the shared scratch block.
void draw_dab_preview_element(GrafPtr port, const Rect* area, int16_t phase);
// Records the dab fields, zoom and mode anew when they changed; always redraws element 23.
void refresh_dab_preview(bool redraw);
// Flips the preview's mode and shows it.
void toggle_dab_preview_mode();
