/*
 * Holds the shared clone state and the few rules that read it. recompute_clone_offsets depends on
 * the pair count and on the whole-pixel points, so both must be up to date before it is called.
 */
#include "Brushes/clone_state.h"

#include "Brushes/brush_variant.h"

picture* clone_source = nullptr;
canvas* clone_source_document = nullptr;
int32_t clone_sampling_radius = 0;

double clone_source_points[4][2] = {};
double clone_destination_points[4][2] = {};
int16_t clone_source_x[4] = {}, clone_source_y[4] = {};
int16_t clone_destination_x[4] = {}, clone_destination_y[4] = {};
int16_t destination_points_pending = 0;
int16_t next_source_point = 0;
int16_t clone_point_count = 0;
int16_t clone_offset_h = 0, clone_offset_v = 0;
int16_t clone_offset_pending_h = 0, clone_offset_pending_v = 0;

int16_t clone_points_for_type(int32_t clone_type) {
    switch (clone_type) {
    case 1:
        return 1;
    case 2:
    case 3:
    case 4:
    case 5:
        return 2;
    case 6:
        return 3;
    case 7:
    case 8:
        return 4;
    default:
        return 0;
    }
}

void recompute_clone_offsets() {
    if (clone_point_count < 1) {
        clone_offset_h = clone_offset_v = 0;
        return;
    }
    // A source point of (100, 40) and a destination of (130, 25) give offsets of 30 and -15.
    clone_offset_h = static_cast<int16_t>(clone_destination_x[0] - clone_source_x[0]);
    clone_offset_v = static_cast<int16_t>(clone_destination_y[0] - clone_source_y[0]);
}

bool is_cloning() {
    if (!clone_source_document) return false;
    // The pen types are tested as a range, so a value placed between these two counts as a clone
    // method.
    return current_variant.clone_sample != 0 ||
           (current_variant.pen_type >= pen_clone_opacity &&
            current_variant.pen_type <= pen_grain_clone_bandpass_opacity);
}
