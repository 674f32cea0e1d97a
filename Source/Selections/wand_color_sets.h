#pragma once
// The magic wand's colour sets: cells of a quantised colour cube, 64 red x 64 green x 32 blue, indexed
// red + (blue << 6) + (green << 11). The sample set holds one bit per cell (the colours a click sampled);
// the membership set one byte per cell (0 outside, 255 a full member), made from the sample set by
// widening it by the tolerance and spreading it by the colour feather.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Selections/selection_tool_settings.h"

struct wand_color_set {
    uint8_t* cells;
    int32_t kind;
    int32_t seed_h, seed_v;
    int32_t cell_mode;    // 1: one bit per cell, most significant first; 8: one byte per cell
    int32_t radius[3];    // red, green, blue: widening radii
    int32_t bits[3];      // 6, 6, 5
    int32_t width[3];     // levels per cell: 4, 4, 8
    int32_t count[3];     // cells per axis: 64, 64, 32
    int32_t plane_stride; // bytes from one green cell to the next
    int32_t row_stride;   // bytes from one blue cell to the next
    int32_t cell_total;
    int32_t byte_size;
};

constexpr int32_t kWandCellTotal = 64 * 64 * 32;

// The wand's two sets and what it knows about them.
struct wand_sets {
    wand_color_set* sample = nullptr;     // bit mode
    wand_color_set* membership = nullptr; // byte mode
    bool membership_current = false;
    bool target_is_layer = false; // colours of a layer target are compared as if over white
    bool no_feather = true;       // all three decays 255 when the set was built: mask values are cells
};
extern wand_sets g_wand_sets;

// What the wand knows of its last click and its area, which the fill reads (SelectionOps/magic_wand.h
// drives it).
struct magic_wand_state {
    bool sampled = false; // a click has filled the sample set since the last reset
    int32_t seed_v = 0, seed_h = 0;
    bool area_rect_on = false;
    Rect area_rect{}; // target coordinates
    // The area drag of a press: its anchor in target coordinates and the frame last drawn in the window.
    bool dragging = false;
    Point anchor{};
    Rect frame{};
    bool frame_shown = false;
};
extern magic_wand_state g_wand;

// Makes the sets when missing and empties them; clears the area rectangle, the seed and the sampled flag.
void reset_wand_state();

// Level-to-cell tables; filled once at start-up.
void init_wand_quantizers();
inline int32_t wand_cell_index(uint32_t colour);

// A zero-filled set (kind 1, bits 6, 6, 5) in bit or byte mode; null when memory is short.
wand_color_set* new_color_set(bool bit_mode);
void layout_color_set(wand_color_set* set);
// Copies kind, seed, radii and cells (both sets of the same mode).
void copy_color_set(const wand_color_set* from, wand_color_set* to);
void clear_color_set(wand_color_set* set);
// Frees the cells and the record; always null.
wand_color_set* free_color_set(wand_color_set* set);
// Makes the wand's two sets when they are missing; false when memory is short.
bool ensure_wand_sets();

// A layer pixel over white: its colour as the wand compares it (the top byte is the inverted coverage).
uint32_t wand_over_white(uint32_t pixel);
// Sets the cell of the pixel's colour in the sample set (over white for a layer target).
void mark_wand_color(uint32_t pixel);
// Rebuilds the membership set when it is out of date; whether the colour's cell is a member.
inline bool wand_color_in_set(uint32_t colour);
// Replaces the top byte of the pixel by its mask value, keeping the colour bytes.
inline void wand_mask_value(uint32_t* pixel);
// The two above when the set must be rebuilt first or the value interpolated: the fill asks for every
// pixel, so the plain table look-ups stay inline.
bool wand_color_in_rebuilt_set(uint32_t colour);
void wand_interpolated_mask_value(uint32_t* pixel);
void build_wand_membership();
// Blurs the membership set by a box of 7 cells along red, green, blue, for the edge smoothing, which puts
// the set out of date when it is done so that its next use rebuilds it unblurred.
void blur_wand_membership();

// Bit rows, read most significant bit first.
void or_bytes(const uint8_t* source, uint8_t* destination, int32_t n);
void and_bytes(const uint8_t* source, uint8_t* destination, int32_t n);
// Moves the bits by |k| towards the end (k > 0) or the start (k < 0); rotate brings the leaving bits in
// at the other end, shift brings in zeros. scratch holds n_bytes; source and destination may be one.
void rotate_bit_row(const uint8_t* source, uint8_t* destination, uint8_t* scratch, int32_t n_bytes, int32_t k);
void shift_bit_row(const uint8_t* source, uint8_t* destination, uint8_t* scratch, int32_t n_bytes, int32_t k);

// The cell tables themselves, for the inline index.
extern uint8_t wand_red_cell[256], wand_green_cell[256], wand_blue_cell[256];
inline int32_t wand_cell_index(uint32_t colour) {
    return wand_red_cell[(colour >> 16) & 0xff] + (wand_blue_cell[colour & 0xff] << 6) +
           (wand_green_cell[(colour >> 8) & 0xff] << 11);
}

inline bool wand_color_in_set(uint32_t colour) {
    const wand_color_set* members = g_wand_sets.membership;
    if (!g_wand_sets.membership_current || members == nullptr) return wand_color_in_rebuilt_set(colour);
    return members->cells[wand_cell_index(colour)] != 0;
}

inline void wand_mask_value(uint32_t* pixel) {
    const wand_color_set* members = g_wand_sets.membership;
    if (!g_wand_sets.membership_current || members == nullptr || !g_wand_sets.no_feather)
        return wand_interpolated_mask_value(pixel);
    const uint32_t m = members->cells[wand_cell_index(*pixel)];
    const uint32_t top = g_magic_wand.sel_style == 2 ? m : 255u - m;
    *pixel = (*pixel & 0x00ffffffu) | (top << 24);
}
