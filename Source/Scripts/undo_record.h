#pragma once
// One undo step of one document, the auxiliary entries that hang from it, and the fixed pool of five
// records that every document draws from: the depth is shared, not per document.
#include <cstdint>

#include "Base/ring_list.h"
#include "Pictures/picture.h"

struct mask_channel;
struct saved_selection;

constexpr int16_t kUndoPoolSize = 5;

// What a step holds and how applying it puts the document back (undo_record::kind). Applying exchanges
// the document's state with the step's, so a kind whose undo and redo differ turns into its partner when
// applied (layer made and deleted, grouped and ungrouped, ...). 11, 14, 15 and 29 are never made; a fresh
// record has undo_kind_none.
enum UndoKind : int16_t {
    undo_kind_none = 0,
    undo_kind_pixels = 1,
    undo_kind_selection = 2,
    undo_kind_layer_made = 3,
    undo_kind_layer_deleted = 4,
    undo_kind_layer_reordered = 5,
    undo_kind_pixels_layer_made = 6,
    undo_kind_pixels_layer_deleted = 7,
    undo_kind_layer_replaced = 8,
    undo_kind_layers_dropped_again = 9,
    undo_kind_layers_dropped = 10,
    undo_kind_ungrouped = 12,
    undo_kind_grouped = 13,
    undo_kind_layer_name_options = 16,
    undo_kind_layer_masking = 17,
    undo_kind_layer_opacity = 18,
    undo_kind_layer_feather = 19,
    undo_kind_layer_composite = 20,
    undo_kind_canvas_size = 21,
    undo_kind_image_resized = 22,
    undo_kind_resolution = 23,
    undo_kind_mosaic_tiles_laid = 24,
    undo_kind_mosaic_tiles_erased = 25,
    undo_kind_mosaic_tiles_coloured = 26,
    undo_kind_mosaic_started = 27,
    undo_kind_grout_colour = 28,
    undo_kind_command_steps = 30,
    undo_kind_command_steps_undone = 31,
    undo_kind_shape_attributes = 32,
    undo_kind_mask_added = 33,
    undo_kind_mask_deleted = 34,
    undo_kind_mask_attributes = 35,
    undo_kind_layer_mask_added = 36,
    undo_kind_layer_mask_deleted = 37,
    undo_kind_mask_from_transparency_undone = 38,
    undo_kind_mask_from_transparency = 39,
    undo_kind_layer_mask_applied = 40,
    undo_kind_canvas_rotated = 41,
    undo_kind_canvas_flipped = 42,
};

// A layer moved by a step, and the node after which it goes back.
struct layer_move {
    layer_move* next;
    layer_move* prev;
    picture* layer;
    picture* anchor;
};

// One changed picture or one changed mask channel of a step that changes the document's size or
// orientation: the planes it had, kept for undo to exchange back. A mask record holds the mask's database in
// image_plane and the owner's new size in height and width.
struct bounds_change_record {
    bounds_change_record* next;
    bounds_change_record* prev;
    uint8_t whole_canvas; // the canvas's own planes, not a layer's or a mask's
    uint8_t friskets_kept; // saved_friskets holds the picture's paths as they were, exchanged with them
    ::picture* target;    // a mask record: the mask's owner
    mask_channel* mask;
    int16_t height, width;
    picture_database image_plane, child_image_plane, extra_plane, wet_plane, wet_paint_plane, fifth_plane;
    list_node saved_annotations, saved_friskets, saved_mosaic_tiles, saved_mosaic_list;
    Rect saved_operation_rect;
    int32_t saved_view_centre_v, saved_view_centre_h;
    int16_t shift_h, shift_v;
    int16_t saved_origin[2]; // x, then y
    Rect saved_bounds;
    Rect saved_mask_rect;
};

struct undo_record {
    undo_record* next;
    undo_record* prev;
    uint32_t stamp;  // ticks when opened; eviction takes the smallest
    uint32_t serial; // order of handing out: among equal stamps the earlier step is the older
    uint8_t layer_snapshot;
    uint8_t option_a, option_b;
    uint8_t selection_saved;
    uint8_t in_pool;
    uint8_t busy; // snapshot databases being made: never discarded for memory
    uint8_t wet_saved, extra_saved, plane4_saved, plane5_saved;
    uint8_t tiles_shared; // copies share tiles with the target until the step is committed
    int16_t kind;         // an UndoKind
    int16_t command;
    ::canvas* canvas;
    picture* target;
    int16_t rows, columns, content_x, content_y, origin_x, origin_y;
    picture_database image_copy, wet_copy, extra_copy, plane4_copy, plane5_copy;
    mask_channel* mask;
    mask_channel* mask_link;
    mask_channel* removed_mask;
    int32_t last_point_h, last_point_v;
    list_node friskets; // both null until a list is made
    picture* layer;
    picture* other_layer;
    Rect target_bounds;
    Rect area;
    Rect selection_bounds;
    list_node floaters;
    list_node layer_moves;
    list_node geometry;
    list_node steps;
    list_node shape_points;
    list_node shape_attributes;
    unsigned char* saved_name;
    unsigned char* saved_note;
    int16_t value_a, value_b, value_c;
    int32_t saved_long;
    double saved_resolution;
    list_node mosaic_tiles;
    list_node mosaic_colours;
    uint8_t mask_inverted;
    uint16_t mask_opacity;
    uint32_t mask_colour;
    unsigned char mask_name[64];
    mask_channel* attribute_mask;
    uint16_t layer_mask_opacity;
    uint32_t layer_mask_colour;
    uint8_t layer_mask_view;
    mask_channel* saved_mask;
    mask_channel* attribute_layer_mask;
    picture_database layer_copy;
    // The selection a command removed, put back as drawn when the step is undone (owned by the step), and
    // whether the step now stands undone.
    saved_selection* selection_copy;
    uint8_t selection_copy_put_back;
    // What the Edit menu reads of a step (zero unless the step sets them): the operation's name takes its
    // second wording while name_variant is set and name_variant_off clear; plane_subset marks a step of
    // some planes only and fade_any_size a layer snapshot that fades whatever its size, both for Fade.
    uint8_t name_variant, name_variant_off;
    uint8_t plane_subset, fade_any_size;
};

// Globals of the undo manager.
extern undo_record* undo_pool;
extern list_node undo_free_list;
extern int16_t undo_depth;
extern int32_t undo_failures;
extern int32_t last_stroke_point[2]; // h, v in 16.16 picture coordinates

void init_undo_pool();
// A zero-filled, unlinked record with in_pool set, or null when no record can be had.
undo_record* alloc_undo_record();
// Releases what the record owns and puts it at the front of the free list; the caller has unlinked it.
void free_undo_record(undo_record* r);
void release_undo_record(undo_record* r);
void discard_undo_record(undo_record* r);
void set_undo_depth(int16_t n);
// Takes a record off the list it is on (if any) and leaves its links null.
void unlink_undo_record(undo_record* r);

// Separates every shared copy of the record from its target, adding the tiles that could not be
// separated to undo_failures.
void commit_undo_copies(undo_record* r);

bool is_pixel_kind(const undo_record* r);
bool owns_layer_kind(const undo_record* r);

// The memory request of the tile library: discards the oldest settled step; false when none may go.
bool discard_oldest_undo_step_for_memory();

// Tests: disposes the pool so that the next use starts from the program-start state.
void reset_undo_pool_for_testing();
