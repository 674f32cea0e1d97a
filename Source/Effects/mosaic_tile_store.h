#pragma once
// The mosaic's records and their store. A canvas keeps two ring lists: mosaic_lists[0] holds its tiles
// in laying order, mosaic_lists[1] the styles its tiles were made with (that list may still be unset,
// all zero, and is made empty on first use). The canvas owns the tiles and styles in its lists; tiles
// taken out by erasing or resetting belong to the undo step that holds them. Every record comes from
// the program's one record table, made at start-up. Main thread only.
#include <cstdint>

#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct list_node;
struct vlr_table;

// A closed outline in 16.16 canvas pixels: count corners followed by a closing point that repeats the
// first (count + 1 points right after the record; see tile_polygon_points).
struct tile_polygon {
    tile_polygon* next; // links used while polygons sit in piece lists during clipping
    tile_polygon* prev;
    int16_t count;
    LongRect bounds; // of the corners, kept up to date with update_polygon_bounds
};

inline LongPoint* tile_polygon_points(tile_polygon* p) {
    return reinterpret_cast<LongPoint*>(p + 1);
}
inline const LongPoint* tile_polygon_points(const tile_polygon* p) {
    return reinterpret_cast<const LongPoint*>(p + 1);
}

constexpr uint16_t kTileSelected = 0x0001;

struct mosaic_tile {
    mosaic_tile* next; // ring links in the canvas's tile list
    mosaic_tile* prev;
    tile_polygon* visible;  // the painted outline
    tile_polygon* reserved; // the visible outline grown by the grout width; later tiles stay out of it
    uint32_t colour;        // 0x00RRGGBB
    int16_t style;          // id of a style of the canvas; -1 when none could be recorded
    uint16_t flags;         // kTileSelected
};

// How tiles were made; no geometry is derived from a style.
struct tile_style_values {
    Fixed width, length, pressure, grout, random_cut, random_width, random_length, random_grout;
};

struct tile_style {
    tile_style* next;
    tile_style* prev;
    int16_t id; // positive, unique in its canvas
    tile_style_values values;
};

// Tiles the program lays itself, and tokens of tiles without a style.
constexpr tile_style_values mosaic_tile_defaults{10 << 16, 8 << 16, 0x8000, 2 << 16,
                                                 0x4000,   0x1000,  0x1000, 0x5000};

// The program's record table; null until init_mosaic_store, and null for good when it failed.
extern vlr_table* mosaic_records;

// Start-up: makes the record table (60000 bytes and 300 holes a block). A failure is not reported;
// every later request then fails cleanly.
void init_mosaic_store();

mosaic_tile* new_mosaic_tile(); // all zero, or null
// Frees the visible and the reserved polygon (clearing the fields), then the tile.
void free_mosaic_tile(mosaic_tile* tile);
// The stored size of a polygon record, 8n + 36 bytes, is a signed 16-bit quantity: 4091 corners at most.
constexpr int16_t kMaxPolygonCorners = (INT16_MAX - 36) / 8;
// A zeroed polygon of n corners (and its closing point) with count set; null for n outside
// 0..kMaxPolygonCorners or without memory.
tile_polygon* new_tile_polygon(int16_t n);
void free_tile_polygon(tile_polygon* polygon);
void free_tile_style(tile_style* style);
tile_style* new_tile_style_record(); // uninitialised, or null

// Frees every tile of a tile list, or every style of a style list, leaving the list empty; an unset
// head is left alone. A canvas's lists go this way when it is released, and so do the lists an image
// resize step keeps.
void free_mosaic_tile_list(list_node* head);
void free_tile_style_list(list_node* head);

// Copies of the canvas's tiles (with both outlines) and styles appended to two initialised lists, as an
// image resize step keeps them; false when memory ran out (the copies made so far freed again).
bool copy_mosaic_lists(canvas* c, list_node* tiles, list_node* styles);

// The id of the canvas's style with these eight values, added at the end of its list (id: the
// largest so far plus 1) when there is none; -1 when no record can be had. The tile is not used.
int16_t find_or_add_tile_style(canvas* c, mosaic_tile* tile, Fixed width, Fixed length, Fixed pressure,
                               Fixed grout, Fixed random_cut, Fixed random_width, Fixed random_length,
                               Fixed random_grout);
// The first style of the current document with that id, or null.
tile_style* find_tile_style(int16_t id);
int32_t count_mosaic_tiles(const canvas* c);

// x within left..right and y within top..bottom, edges included.
bool point_in_bounds(LongPoint point, const LongRect* bounds);
// The first tile of the current document, in laying order, whose visible outline holds the 16.16
// point: where tiles overlap the older one wins.
mosaic_tile* find_tile_at_point(LongPoint point);

// The image was resized: styles' width, length and grout follow the width ratio, and every tile's
// outlines are scaled by the width and height ratios.
void scale_mosaic(canvas* c, int16_t old_height, int16_t old_width, int16_t new_height, int16_t new_width);

// The canvas's lists, the style list made empty when still unset.
list_node* mosaic_tile_list(canvas* c);
list_node* mosaic_style_list(canvas* c);
