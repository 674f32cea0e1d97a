#include "Scripts/playback_mapping.h"

#include "Platform/DAR32_14/dar_math.h"
#include "Scripts/playback_state.h"

void map_playback_point(const playback_node* node, BrushSavePnt* point) {
    if (!node || !point) return;
    point->x = fixed_mul(point->x - node->source_h, node->scale_h) + node->dest_h;
    point->y = fixed_mul(point->y - node->source_v, node->scale_v) + node->dest_v;
}
