/*
 * Paints the editing marks of a selected text layer into a band of the view and requests redraws
 * where they show. Painting clips the area to the band, then draws the placement's overlay first
 * and the handles over it.
 */
#include "DocumentWindows/text_overlay_view.h"

#include <cstdlib>

#include "Base/current_document.h"
#include "Base/long_rect.h"
#include "DocumentWindows/text_frame_tracking.h"
#include "DrawKit/pixmap.h"
#include "PixelPasses/line_drawer.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"

void draw_text_overlay_in_band(text_layer* layer, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w,
                               const Rect& area) {
    if (layer == nullptr || layer->block == nullptr || pixels == nullptr || w <= 0) return;
    if (current_tool_kind != tool_kind_text || !layer->selected) return;
    // The height may be negative: -20 gives 20 rows here, while the handles below receive h with
    // its sign.
    const int32_t rows = std::abs(h);
    CPixmap target;
    target.DescribePixels(pixels, w, rows, 32);
    LongRect clip{area.left, area.top, area.right, area.bottom};
    const LongRect buffer{0, 0, w, rows};
    if (clip.IsDisjoint(buffer)) return;
    clip.Intersect(buffer);
    overlay_lines lines;
    layer->block->placement->DrawEditingOverlay(target, clip, m, lines);
    draw_text_frame_handles(layer, m, pixels, h, w, area);
}

void redraw_text_overlay(canvas* doc) {
    if (doc == nullptr || doc->current_layer == nullptr || doc->current_layer->kind != picture_kind_text) return;
    redraw_text_layer_overlay(as_text(static_cast<layer_header*>(doc->current_layer)));
}

void redraw_text_layer_overlay(text_layer* layer) {
    if (layer == nullptr || layer->block == nullptr) return;
    CTextPlacement* p = layer->block->placement;
    float_rect area;
    p->GetOverlayBounds(area);
    // Joins in the area remembered from the last call, so that marks which moved or vanished are
    // also redrawn at their old place.
    union_float_rect(area, p->overlay_shown);
    p->overlay_shown = area;
    redraw_text_rect(layer->block, area);
}
