#pragma once
// The selection's outline as segments along pixel edges, traced from the selection mask by marching
// squares (a top byte below 128 is inside) and kept in pooled node blocks of the canvas, so that tracing a
// large mask allocates once per thousand segments. Points are 16.16 picture coordinates.
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture_database;
struct outline_node_block;

// A node of the canvas's selection_outline list (or of its free list).
struct outline_segment {
    outline_segment* next;
    outline_segment* prev;
    int32_t x1, y1;
    int32_t x2, y2;
    outline_node_block* block;
};

constexpr int32_t kOutlineNodesPerBlock = 1000;
struct outline_node_block {
    outline_node_block* next;
    outline_node_block* prev;
    uint16_t used;
    outline_segment nodes[kOutlineNodesPerBlock];
};

// Empties the canvas's block and free lists (a canvas being made).
void init_span_blocks(canvas* c);
// Frees every block of the canvas, taking each node off whatever list holds it; false for null.
bool free_span_blocks(canvas* c);
// A free node of the current document, adding a block when none is free. When no block can be had every
// block of the document is freed, error 11 is reported and the answer is null.
outline_segment* alloc_outline_node();
// Back to the free list; a block whose last node comes back is freed whole.
void free_outline_node(outline_segment* node);
// Gives every segment of the list back; a head never initialised is only initialised.
void release_outline(list_node* head);
// Appends a segment; a horizontal one that continues the last (horizontal) segment only extends it.
// False when no node could be had.
bool add_outline_segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, list_node* head);
// What a caller that has just written whole rows of the mask knows of them, so that the trace need not read
// them again: for canvas rows [top, top + count) over columns [left, right), one kind a row.
enum outline_row_kind : uint8_t {
    outline_row_unknown = 0,
    outline_row_inside = 1,     // every top byte below 128
    outline_row_unselected = 2, // every top byte 0xff
};
struct outline_row_hint {
    const uint8_t* kinds = nullptr;
    int32_t top = 0, count = 0;
    int32_t left = 0, right = 0;
};
// Traces the mask of the plane over the rectangle (canvas pixels) into the list. The answer is the bounds
// of the pixels whose top byte is not 0xff, clipped to the rectangle, or all zero when there are none or
// the trace stopped early. Rows the hint knows (over the rectangle's own columns) are taken as it says.
Rect rebuild_outline_from_mask(const picture_database& plane, const Rect& area, list_node* head,
                               const outline_row_hint* hint = nullptr);
// Moves every segment by whole pixels and has the marquee rebuilt.
void offset_outline(canvas* c, int16_t dx, int16_t dy);
