#include "Strokes/path_alignment.h"

#include "AppShell/current_document.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"

path_align_state path_align{nullptr, 0, nullptr, -1};

// The search along a shape's path is not built yet: no shape is ever taken into use, so every point of
// an aligned stroke lies off the path and is dropped, as on a document without shapes.

void remember_path_shape() {
    canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    if (!layer || layer->kind != picture_kind_shape) return;
    path_align.remembered_shape = layer;
    path_align.remembered_ticks = get_ticks();
}

void clear_path_state() {
    path_align.shape_in_use = nullptr;
    path_align.segment_index = -1;
}

bool snap_first_point_to_path(BrushSavePnt*) {
    clear_path_state();
    path_align.remembered_ticks = get_ticks();
    return false;
}

bool snap_point_to_path(BrushSavePnt*, uint8_t* restart_pending) {
    path_align.remembered_ticks = get_ticks();
    if (!path_align.shape_in_use) return false;
    path_align.segment_index = -1;
    *restart_pending = 1;
    return false;
}

bool snap_end_point_to_path(BrushSavePnt* p, uint8_t* restart_pending) {
    const bool snapped = snap_point_to_path(p, restart_pending);
    clear_path_state();
    path_align.remembered_ticks = get_ticks();
    return snapped;
}
