#pragma once
// The picture record (the header of every layer and of the canvas) and the canvas, the document record
// whose header is a picture of kind 0 with the canvas byte set.
#include <cstdint>

#include "AppShell/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"

// Layer kinds.
constexpr int16_t picture_kind_pixel = 0;
constexpr int16_t picture_kind_group = 1;
constexpr int16_t picture_kind_shape = 2;
constexpr int16_t picture_kind_plugin = 3;
constexpr int16_t picture_kind_water_color = 4;
constexpr int16_t picture_kind_liquid_ink = 5;
constexpr int16_t picture_kind_text = 6;

struct picture {
    picture* next;
    picture* prev;
    int16_t kind;
    int16_t depth;
    uint8_t selected;
    uint8_t open;
    uint8_t is_canvas;
    uint8_t bounds_stale; // the bounds wait to be recomputed from the content
    int16_t origin_x, origin_y;
    Rect bounds;
    uint32_t flags;
};

struct canvas {
    picture header;
    Rect operation_rect;
    picture* current_layer; // null: the canvas itself
    list_node layers;
    list_node undo_list; // newest first; the first entry is the open record
    list_node redo_list;
    void* window;
    uint8_t changed;
    uint8_t full_size_only;
};

// True for the pixel kinds whose bounds follow their content (pixel, watercolour, liquid ink).
bool is_pixel_layer_kind(int16_t kind);
