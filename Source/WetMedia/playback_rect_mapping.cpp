/*
 * Maps a rectangle's top-left and bottom-right corners separately and writes them back without
 * reordering the sides; a null rect is ignored.
 */
#include "WetMedia/playback_rect_mapping.h"

#include "Scripts/playback_mapping.h"

void map_playback_rect(const playback_node* node, Rect* rect) {
    if (!rect) return;
    Point top_left{rect->top, rect->left};
    Point bottom_right{rect->bottom, rect->right};
    map_playback_point_short(node, &top_left);
    map_playback_point_short(node, &bottom_right);
    rect->top = top_left.v;
    rect->left = top_left.h;
    rect->bottom = bottom_right.v;
    rect->right = bottom_right.h;
}
