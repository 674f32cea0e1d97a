#pragma once
// The picture record (the header of every layer and the body of pixel pictures), the group record and
// the canvas, the document record whose picture part has the canvas byte set. Plane slots share a
// block that holds the database and a count: the count keeps the block alive, while releasing the
// owning picture disposes the database at once, so other holders then see the plane as absent.
#include <cstdint>

#include "Base/ring_list.h"
#include "DocumentWindows/view_transform.h"
#include "Platform/DAR32_14/dar_types.h"

class IPictureDatabase;
class ZizuduvOre;
struct mask_channel;
struct thumbnail_cache;
struct SurfaceLighting;

// Layer kinds.
constexpr int16_t picture_kind_pixel = 0;
constexpr int16_t picture_kind_group = 1;
constexpr int16_t picture_kind_shape = 2;
constexpr int16_t picture_kind_plugin = 3;
constexpr int16_t picture_kind_water_color = 4;
constexpr int16_t picture_kind_liquid_ink = 5;
constexpr int16_t picture_kind_text = 6;

// Layer flags.
constexpr uint32_t layer_flag_hidden = 0x40;
constexpr uint32_t layer_flag_from_pixels = 0x100; // shapes and text composited from renditions
constexpr uint32_t layer_flag_locked = 0x40000;

// Canvas and picture size limits.
constexpr int16_t max_canvas_side = 16382;

// The shared block of a plane slot.
struct database_block {
    IPictureDatabase* db;
    int32_t refs;
};

// A plane slot; copied by value into other holders (acquire on copy, release when done).
struct picture_database {
    database_block* block;
    uint8_t owns;
    struct picture* owner;
};

// The header that every layer kind shares.
struct layer_header {
    layer_header* next;
    layer_header* prev;
    int16_t kind;
    int16_t depth;
    uint8_t selected;
    uint8_t group_open;
    uint8_t is_canvas;
    int16_t origin_h, origin_v;
    Rect bounds;
    uint32_t flags;
    unsigned char name[36];
    unsigned char* note;
    mask_channel* layer_mask;
    // Option bytes: the channel view (canvas: mask view; layer: its mask shown), the mask shown
    // alone, masks tinted, and the masked copy out of date.
    uint8_t channel_view;
    uint8_t mask_alone;
    uint8_t masks_tinted;
    uint8_t masked_copy_dirty;
    struct picture* masked_copy;
};

// A group: the header and its child list, nothing more.
struct layer_group : layer_header {
    list_node children;
};

class IMip;

struct picture : layer_header {
    list_node children;
    Rect op_rect;
    Rect op_rect_layer;
    Rect op_rect_window;
    uint8_t tile_aligned;
    int16_t use_count;
    int16_t height, width;
    int16_t content_h, content_v;
    picture_database image_plane;
    picture_database wet_plane;
    picture_database extra_plane;
    picture_database aux_plane;
    picture_database spare_plane;
    Rect selection_bounds;
    list_node friskets;
    void* extra_record;
    uint8_t feather_on;
    int32_t feather;
    uint8_t outline_as_rect;
    // Selection bytes.
    uint8_t selection_from_friskets;
    uint8_t selection_mask_present;
    uint8_t drawing_outside_selection;
    uint8_t drawing_limited;
    uint8_t selection_active;
    uint8_t marquee_visible;
    list_node annotations;
    uint8_t wrap_on;
    int16_t wrap_kind;
    uint16_t brick_shift;
    list_node masks;
    IMip* mip; // owned: deleted with the picture
    ZizuduvOre* wet_paint;
    uint8_t thumbnails_dirty;
    uint8_t bounds_dirty; // strokes changed the layer; update_layer_bounds clears it
    uint8_t preserve_transparency;
    uint8_t pick_up_color;

    // Layer part (a canvas keeps its own fields in canvas).
    uint8_t channel_shown;
    uint8_t transparency_on;
    uint8_t transparency_inverted;
    int16_t composite_method;
    int16_t depth_composite_method;
    uint8_t method_follows_brush; // a stroke sets the composite method the brush wants
    int16_t depth_display;        // the layer shows the impasto depth its strokes paint
    uint16_t opacity;
    int32_t tag;         // the layer's 32-bit tag value, 0 when it has none
    uint8_t tag_present; // set when a tag of 1 or more was read with the layer
    float resolution;
    int16_t resolution_unit;
    int16_t width_unit, height_unit, resolution_display_unit;
    int8_t transform_mode;
    picture* transform_source;
    struct layer_pyramid* transform_pyramid;
    int32_t transform[12];
    int16_t transform_marker, interpolation;
    uint8_t retain_mask;
};

struct canvas : picture {
    thumbnail_cache* thumbnails;
    uint8_t has_file;
    uint8_t undo_suspended;
    list_node undo_list; // newest first; the first entry is the open record
    list_node redo_list;
    uint8_t selection_is_rect;
    picture* current_layer; // null: the canvas itself
    uint32_t port;
    void* window;
    int32_t zoom, zoom_log;
    void* zoom_slider;
    void* zoom_edit;
    int16_t scroll_scale;
    int32_t scroll_origin_v, scroll_origin_h;
    int32_t view_height, view_width;
    int32_t visible_top, visible_left, visible_bottom, visible_right;
    Rect content_rect;
    Rect picture_window_rect;
    int32_t scroll_margin_v, scroll_margin_h;
    int32_t view_anchor[2];
    int32_t view_centre[2]; // x, y in 16.16
    int32_t view_angle;
    int32_t view_rotation[4];
    view_transform view; // rebuilt from the view fields above whenever they change
    int32_t window_was_maximised, frame_was_maximised;
    uint8_t output_preview_on, impasto_shown;
    SurfaceLighting* lighting; // made on first use by the lighting code
    int16_t file_volume;
    int32_t file_directory;
    unsigned char file_name[64];
    int16_t type_index; // file format read from or last saved in; 0 counts as native
    int16_t header_values[3];
    uint8_t header_byte;
    uint32_t paper_color;
    float canvas_resolution;
    int16_t canvas_resolution_unit;
    int16_t canvas_width_unit, canvas_height_unit;
    int16_t canvas_resolution_display_unit;
    uint8_t current_preserve_transparency, current_pick_up_color;
    int16_t item_composite_method;
    uint16_t item_opacity;
    void* frame_stack;
    list_node mosaic_lists[2];
    void* rulers;
    void* guides;
    int16_t shape_count;
    int16_t layers_list_top;
    int16_t mask_list_top;
    int16_t next_mask_number;
    void* current_channel;
    list_node channels;
    list_node outline_node_blocks; // the selection outline's node blocks and their free nodes
    list_node outline_free_nodes;
    list_node selection_outline;
    void* crop_rect;
    void* wand_state;
    uint8_t is_brush_lab;
    void* brush_lab_handler;
    void* saved_selection;
    int32_t* zoom_levels[3];
    void* view_composite; // the document view's combined picture (view_band_compositing.h)
    uint8_t changed;
    uint8_t full_size_only;
};

// A file reference as the canvas takes it: volume, directory and a length-prefixed name.
struct file_reference {
    int16_t volume;
    int32_t directory;
    unsigned char name[64];
};

// True for the pixel kinds whose bounds follow their content (pixel, watercolour, liquid ink).
bool is_pixel_layer_kind(int16_t kind);
// A pixel layer with a pending transform: made with margins and in transform mode 1 or 2.
bool has_pending_transform(const picture* layer);
// Where the destination point lies among a transformed layer's twelve transform values (the edit
// operations' layer_transform): a move of the layer carries it.
constexpr int picture_transform_dest_x = 10;
constexpr int picture_transform_dest_y = 11;

// Plane slots.
bool database_is_valid(const picture_database& slot);
IPictureDatabase* slot_database(const picture_database& slot); // null when absent
picture_database acquire_database_ref(const picture_database& slot);
// Builds a database of the given kind into an empty slot owned by owner; false (slot left empty) when
// the database or its block cannot be made.
[[nodiscard]] bool make_plane_slot(picture_database& slot, picture* owner, int16_t height, int16_t width,
                                   uint32_t fill, int32_t data_type, double min, double max);
// Puts a built database into an empty slot with a block of its own; a database that is not valid, or one
// whose block cannot be made, is freed and the slot left empty (false).
[[nodiscard]] bool wrap_plane_slot(picture_database& slot, IPictureDatabase* db, picture* owner,
                                   uint8_t owns);
// An empty database of width by height with the kind of the given slot's, in a slot of its own.
[[nodiscard]] bool make_plane_slot_like(picture_database& slot, const picture_database& like, picture* owner,
                                        int16_t width, int16_t height);
void release_database_ref(picture_database& slot);
void dispose_database_ref(picture_database& slot);

// The layer's child list head for groups and pixel pictures; null for the other kinds.
list_node* layer_children(layer_header* layer);
inline layer_header* as_layer(list_node* n) {
    return reinterpret_cast<layer_header*>(n);
}
inline picture* as_picture(layer_header* l) {
    return static_cast<picture*>(l);
}
