#pragma once
// The smoothing pass context: one rectangle of one plane carried through separable [1 2 1] passes whose
// outer taps sit `spacing` entries from the centre, so passes at spacings 1, 2, 4 ... widen the blur by
// powers of two at a constant cost each. Every pass runs down the columns into the scratch plane, then
// along the rows back into the image plane; its blended form mixes the result into the untouched plane by
// a fraction. Four families: whole pixels (colour bytes, the top byte on request), the top byte alone,
// pixels weighted by their coverage (255 minus the top byte), and 8-bit mask planes.
//
// Entries are 32-bit pixels: top byte, red, green, blue from the most significant byte down; mask passes
// use the lowest byte of each entry. Planes passed by value (`picture_database`) carry one reference that
// the callee owns and releases on every way out; a caller hands over acquire_database_ref(slot).
#include <cstdint>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_types.h"

// A progress function: the fraction done, 0 to below 1; its result is ignored (passes never stop early).
using pass_progress_proc = int32_t (*)(float fraction);

struct smoothing_pass_context {
    uint32_t* line_buffer;   // the line fetched from a plane
    uint32_t* result_buffer; // the filtered line
    int32_t capacity;        // entries in each buffer; both buffers or neither
    // Whose height, width and wrap-around flag govern every fetch and store; for a mask plane the canvas
    // that owns the mask.
    ::picture* picture;
    picture_database image_plane;   // smoothed in place
    picture_database scratch_plane; // the vertical half of each pass
    Rect area;                      // rows top .. bottom - 1, columns left .. right - 1
};

// The progress state every driver sets before its passes and hands to them through scaled_pass_progress:
// the caller's callback (or none), the share of one phase (step) and the share already done (base). It
// outlives the drivers; one driver runs at a time.
extern pass_progress_proc smoothing_progress_callback;
extern float smoothing_progress_scale;
extern float smoothing_progress_base;

// Calls the callback, when there is one, with scale x fraction + base; 0 without one.
int32_t scaled_pass_progress(float fraction);

// A zeroed context: no buffers, no planes. Returns it.
smoothing_pass_context* smoothing_context_init(smoothing_pass_context* context);
// Frees both buffers and drops the scratch then the image plane reference. Safe on a zeroed context and
// twice over.
void smoothing_context_free(smoothing_pass_context* context);

// Takes the picture, both planes (their references go to the context, replacing what it held) and the
// area clipped to the picture, then reserves max(height, width) + 200 entries. False with no buffers held
// when memory is short.
[[nodiscard]] bool smoothing_pass_init(smoothing_pass_context* context, ::picture* picture,
                                       picture_database image, picture_database scratch, const Rect* area);
// Grows both buffers to at least entries (never shrinks). False, both buffers freed and capacity 0, when
// either cannot be had.
[[nodiscard]] bool smoothing_pass_reserve(smoothing_pass_context* context, int32_t entries);

// The entries each buffer needs for a pass of any family at the spacing over the context's area; a driver
// reserves them before its first pass, so that no pass stops half-way for want of memory.
int32_t smoothing_pass_need(const smoothing_pass_context* context, int32_t spacing);

// The passes. A spacing below 1 does nothing, as does a context without its planes or buffers (the
// planes are then left untouched). Blended forms take amount 0 .. 1 (more extrapolates, each byte held
// to 0 .. 255). Progress, when given, hears k / lines after each line.
void smooth_pixels(smoothing_pass_context* context, int32_t spacing, pass_progress_proc progress,
                   uint8_t blur_top);
void smooth_pixels_blend(smoothing_pass_context* context, int32_t spacing, float amount,
                         pass_progress_proc progress, uint8_t blur_top);
void smooth_top_byte(smoothing_pass_context* context, int32_t spacing, pass_progress_proc progress);
void smooth_top_byte_blend(smoothing_pass_context* context, int32_t spacing, float amount,
                           pass_progress_proc progress);
void smooth_by_coverage(smoothing_pass_context* context, int32_t spacing, pass_progress_proc progress);
void smooth_by_coverage_blend(smoothing_pass_context* context, int32_t spacing, float amount,
                              pass_progress_proc progress);
void smooth_mask(smoothing_pass_context* context, int32_t spacing, pass_progress_proc progress);
void smooth_mask_blend(smoothing_pass_context* context, int32_t spacing, float amount,
                       pass_progress_proc progress);

// Line access with the picture's edges: a fetch outside the picture wraps to the opposite side (plain
// tiling) when its wrap-around flag is set, else repeats the nearest edge entry; a store is clipped to the
// picture. The plane's reference is dropped on return. Mask forms move the lowest byte of each entry and
// leave the other bytes of a fetched entry as they were.
void fetch_pass_row(::picture* picture, picture_database plane, int16_t row, int16_t first_column,
                    int32_t count, uint32_t* buffer);
void fetch_pass_column(::picture* picture, picture_database plane, int16_t first_row, int16_t column,
                       int32_t count, uint32_t* buffer);
void store_pass_row(::picture* picture, picture_database plane, int16_t row, int16_t first_column,
                    int32_t count, const uint32_t* buffer);
void store_pass_column(::picture* picture, picture_database plane, int16_t first_row, int16_t column,
                       int32_t count, const uint32_t* buffer);
void fetch_mask_pass_row(::picture* picture, picture_database plane, int16_t row, int16_t first_column,
                         int32_t count, uint32_t* buffer);
void fetch_mask_pass_column(::picture* picture, picture_database plane, int16_t first_row, int16_t column,
                            int32_t count, uint32_t* buffer);
void store_mask_pass_row(::picture* picture, picture_database plane, int16_t row, int16_t first_column,
                         int32_t count, const uint32_t* buffer);
void store_mask_pass_column(::picture* picture, picture_database plane, int16_t first_row, int16_t column,
                            int32_t count, const uint32_t* buffer);
