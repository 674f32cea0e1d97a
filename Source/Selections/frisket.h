#pragma once
// The selection outline record (a frisket) and its lists: freeing a frisket with its blocks and
// children, and copying a whole list, as the undo manager keeps a document's friskets with a step.
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"

// Frisket flags.
constexpr uint16_t frisket_points_pinned = 0x0001;
constexpr uint16_t frisket_marked = 0x0002;
constexpr uint16_t frisket_inverted = 0x0004;
constexpr uint16_t frisket_control_points = 0x0008;
constexpr uint16_t frisket_winding = 0x0800;
constexpr uint16_t frisket_outline_pending = 0x1000;
constexpr uint16_t frisket_selected = 0x2000;
constexpr uint16_t frisket_bezier_closed = 0x8000;

// One polygon point: x then y, 16.16.
struct frisket_point {
    Fixed x, y;
};

struct frisket {
    frisket* next;
    frisket* prev;
    uint16_t flags;
    int16_t point_count;
    Handle points;       // point_count + 1 frisket_points, the last repeating the first
    list_node holes;     // holes of the outline, or the members of a group
    list_node auxiliary; // owned nodes of a non-group frisket
    Fixed bounds[4];     // left, top, right, bottom
    int16_t grouplevel;
    int16_t cpoint_count;
    Handle cpoints; // seven 32-bit values per curve point
    Fixed feather_radius;
    uint16_t opacity;
    uint8_t group;
    uint8_t open;
    uint8_t separate_members; // groups: the path commands take the marked members one by one
    unsigned char name[64];
};

// A zero-filled frisket with both lists empty, or null when memory is short.
frisket* new_frisket();
// A copy with its own blocks and children (auxiliary list empty, pinned bit clear); null on failure.
frisket* copy_frisket(const frisket* source);
// Frees the blocks, the children and the auxiliary nodes, then the record; it must not be in a list.
void free_frisket(frisket* path);
// Removes and frees every frisket of a list; a list never made is left alone.
void free_frisket_list(list_node* head);
// Initialises destination and appends a copy of every source frisket in order; when a copy fails every
// copy made so far is freed, the destination is left empty and the result is false.
bool copy_frisket_list(list_node* destination, const list_node* source);
// A group: any member (recursively) selected; otherwise the selected bit.
bool frisket_is_selected(const frisket* path);
