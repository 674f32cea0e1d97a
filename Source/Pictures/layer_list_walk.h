#pragma once
// The Layers list order: recursive walks from the top-most layer down, each list from its last entry
// to its first, with a shared row counter and stop state; and the queries built on them.
#include <cstdint>

#include "Pictures/picture.h"

// fn(owner, layer, row, depth, arg) -> 0 to stop.
using layer_list_fn = int16_t (*)(picture* owner, picture* layer, int16_t row, int16_t depth, void* arg);
// fn(owner, layer, index, depth) -> 0 to stop.
using all_layers_fn = int16_t (*)(picture* owner, picture* layer, int16_t index, int16_t depth);

void walk_layer_list(picture* owner, layer_list_fn fn, int16_t depth, void* arg);
void walk_layers_with_depth(picture* owner, layer_list_fn fn, int16_t depth, void* arg);
void walk_all_layers(picture* owner, all_layers_fn fn, int16_t depth);
void reset_all_layers_walk();
void reset_layer_walk();
int16_t get_layer_walk_count();

int16_t count_layer_rows(canvas* c);
picture* layer_at_row(int16_t row);
int16_t row_of_layer(picture* layer);
picture* list_walk_parent(picture* layer);
picture* list_walk_top_level(picture* layer);

bool get_selected_layers_bounds(Rect* rect, int16_t* count, picture** first);

struct selected_layers_info {
    Rect rect;
    int16_t groups, shapes, pixel_layers, shapes_with_children, text_layers, total;
    bool all_groups_shapes_only, all_groups_pixels_only, has_shapes, has_pixels, has_plugins;
    bool all_groups_plugins_only, none_locked;
    picture* open_group;
};
bool get_selected_layers_info(selected_layers_info* info);
bool all_layers_droppable();
picture* lowest_selected_layer(picture* owner, picture* fallback);
// Kinds 0, 4 and 5 find a layer of that kind; 2 a shape layer; any other kind nothing.
picture* find_layer_of_kind(picture* owner, int16_t kind, const Point* point);
