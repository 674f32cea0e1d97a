#pragma once
// The layer tree: child lists (first entry bottom-most), the current layer, notes, groups, disposal,
// the depth-first walk with its fixed 16-level stack, group bounds, parent look-ups, and the
// recursive visitors and counters over selected layers.
#include <cstdint>

#include "Pictures/picture.h"

constexpr int kLayerWalkLevels = 16;

struct layer_walk_state {
    int16_t level;
    list_node* heads[kLayerWalkLevels];
    list_node* cursors[kLayerWalkLevels];
    layer_header* holders[kLayerWalkLevels]; // the node whose child list a level walks (null on 0)
    uint8_t saved_flags[kLayerWalkLevels];
    uint8_t closed_group;
    uint8_t effective_selected;
    uint8_t mode;
    uint8_t reverse;
};

// The current canvas's current layer, mirrored whenever it is set on that canvas.
extern picture* g_current_layer;

bool layer_list_contains(picture* parent, picture* node);
void set_current_layer(canvas* c, picture* layer);
void ensure_layer_note(picture* layer);
void free_layer_note(picture* layer);
picture* new_layer_group();
void dispose_layer(picture* layer);
void get_layer_bounds(picture* layer, Rect* out);
picture* compute_group_bounds(picture* node);
// Moves the layer with everything it carries, without redraw or recording: origin and bounds; a shape's
// points (its origin and bounds then follow them, its renditions dropped); a text's origin (its bounds then
// the placement's); pixel kinds re-aligned to the canvas; a group's or pixel parent's children each once.
void offset_layer_tree(picture* layer, int16_t dx, int16_t dy);

// The iterative walk: mode 1 returns groups too (before their children).
void for_each_layer_start(list_node* head, uint8_t mode);
picture* next_layer_in_walk();
void start_reverse_layer_walk(list_node* head, uint8_t mode);
picture* next_layer_in_reverse_walk();
picture* next_pixel_layer_in_walk();
picture* next_pixel_layer_in_reverse_walk();
void save_layer_walk(layer_walk_state* out);
void restore_layer_walk(const layer_walk_state* state);
uint8_t layer_walk_effective_selected();
uint8_t layer_walk_in_closed_group();
picture* outermost_closed_group_in_walk(picture* fallback);
picture* walk_top_level_layer(picture* fallback);
picture* find_layer_parent(canvas* c, picture* layer);
picture* find_top_level_layer(canvas* c, picture* layer);

// Recursive visitors over the child list of owner.
using layer_visitor = void (*)(picture* layer);
void for_each_selected_layer_in(picture* owner, layer_visitor fn, bool inherited);
void for_each_layer_in(picture* owner, layer_visitor fn, bool include_groups);
void for_each_convertible_layer(picture* owner, layer_visitor fn);
int16_t count_selected_layers(picture* owner);
bool selected_layers_are_pixel_layers(picture* owner);

// Queries on the current canvas's selected layers: a selected top-level group; more than one selected
// row; several selected rows among which a top-level group.
bool selection_has_top_level_group();
bool several_layers_selected();
bool selected_layers_include_group();
