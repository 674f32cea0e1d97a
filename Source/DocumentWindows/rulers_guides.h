#pragma once
// The ruler and guide records of a canvas and the bodies of the document resources that carry them:
// 'RULR' (14 bytes) and 'GUID' (10 bytes a guide, vertical guides first), both in memory order here; the
// document reader and writer convert their byte order by type.
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;

struct ruler_record {
    uint8_t shown;
    int16_t units;              // 1 pixels, 2 inches, 3 centimetres, 4 points, 5 picas
    int32_t origin_h, origin_v; // 16.16 picture coordinates
    uint8_t snap_to_ticks;
};

struct guide {
    guide* next;
    guide* prev;
    int32_t position; // 16.16 picture coordinate
    uint32_t color;   // 0x00RRGGBB
    uint8_t locked;
};

struct guide_set {
    uint8_t shown;
    uint8_t snap;
    list_node vertical;   // descending position along next
    list_node horizontal; // descending position along next
};

constexpr int32_t kRulerResourceSize = 14;
constexpr int32_t kGuideEntrySize = 10;

// The canvas's records with their creation values, made when missing; null without memory.
ruler_record* ensure_ruler_record(canvas* c);
guide_set* ensure_guide_set(canvas* c);
// Frees both records and every guide (the canvas's fields become null).
void dispose_rulers_and_guides(canvas* c);

// A new guide (colour 0, unlocked) inserted in order; nothing without a guide set or memory.
void add_guide(canvas* c, int32_t position, bool vertical);
// Empties both guide lists.
void delete_all_guides(canvas* c);

// A new 14-byte block with the 'RULR' body, or null; applying a block of another size changes nothing.
Handle build_ruler_resource(const canvas* c);
void apply_ruler_resource(canvas* c, Handle block);
// A new block with the 'GUID' body (null when there are no guides or no memory); loading appends the
// block's whole entries, each to its list in order.
Handle build_guide_resource(const canvas* c);
void load_guide_resource(canvas* c, Handle block);
