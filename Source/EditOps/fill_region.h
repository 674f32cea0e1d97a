#pragma once
// The fill region engine of the paint bucket, the Fill command and the magic wand: a bitmap of the
// target's pixels that join the region, grown from a seed by the span seed fill or by the scanline fill
// with its own span stack, or marked over an area, then painted or written into the canvas selection mask.
// Pixels are 32-bit, top byte first: on the canvas the selection mask, on a layer the inverted coverage.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct canvas;
struct channel_entry;
struct layer_window;

// What decides whether a pixel joins the region.
enum RegionMatchMode : int16_t {
    region_match_exact = 1,     // the seed's colour exactly
    region_match_wand = 2,      // the magic wand's colour set
    region_match_threshold = 3, // a top byte above the mask threshold
    region_match_distance = 5,  // a colour distance within tolerance plus feather
};

// One entry of the scanline fill's stack: the columns to scan on a row, the run that produced them and
// the direction of travel.
struct span_entry {
    int16_t x1, x2, parent_x1, parent_x2, y, dir;
};

struct fill_region_state {
    picture* target = nullptr;
    canvas* doc = nullptr;
    int16_t rows = 0, columns = 0;      // the target's size
    int16_t origin_h = 0, origin_v = 0; // a layer's origin on the canvas; 0 for the canvas
    bool composite_over_white = false;  // layer colours are read as if over white
    bool compare_coverage = false;      // layer pixels are read as their coverage
    bool mask_channel_mode = false;     // the growers read and the painters write the current mask
    channel_entry* current_channel = nullptr;
    int16_t match_mode = region_match_exact;
    int16_t match_limit = 0; // tolerance + feather
    uint32_t seed_color = 0;
    uint32_t fill_color = 0;
    Rect limit_rect{};              // the growers test no pixel outside it (target coordinates)
    Rect filled_bounds{};           // the bounds of the marked pixels, or the area a fill is asked to fill
    uint8_t* region_bits = nullptr; // one bit a pixel, most significant first
    int32_t region_stride = 0;
    uint32_t* row_buffer = nullptr; // two rows of the target's width, for writing the selection mask
    bool stopped = false;           // the user asked the growth to stop
    bool span_stack_overflow = false;
    uint32_t progress_calls = 0;             // runs found by the span grower, never reset
    uint32_t progress_start_ticks = 0;       // when the growth began
    layer_window* progress_dialog = nullptr; // the growth's progress dialog while it is shown
    // After a clearing fill_region_to_selection: for each canvas row from written_top on, the region_row
    // flags of what the row holds over canvas columns [written_left, written_right); null when not known.
    uint8_t* written_rows = nullptr;
    int32_t written_top = 0, written_count = 0;
    int32_t written_left = 0, written_right = 0;
};
// What a row written by a clearing fill holds (flags of fill_region_state::written_rows).
enum region_row_flags : uint8_t {
    region_row_unselected = 1, // a top byte 255
    region_row_outside = 2,    // a top byte 128 or more
    region_row_selected = 4,   // a top byte below 255
};
extern fill_region_state g_fill_region;

// The wand's target and area: its area rectangle when that is on, else the whole target; the wand's
// colour-set test; a layer's pixels composited over white.
void prepare_range_selection_fill(picture* target, canvas* doc);
// The bucket's and the Fill command's target: the canvas or one of its layers, the whole target as the
// limit, the current channel read when it is a mask. The conversion flags are the caller's.
void prepare_bucket_fill(picture* target, canvas* doc);
// The bitmap of the target, the first span block and the rows, cleared; false (nothing kept) when memory
// is short.
[[nodiscard]] bool alloc_fill_region();
// The pixel as the membership test reads it (a layer's conversions applied).
uint32_t region_read_value(uint32_t pixel);
// False for a marked pixel; else the membership test of the match mode.
bool region_pixel_matches(int32_t x, int32_t y);
void mark_region_pixel(int32_t x, int32_t y);
// Grows the 4-connected region from the seed with the span seed fill (the seed fill by colour): only
// pixels inside the limit join. Polls for a user abort every 1024 runs.
void grow_region_spans(int32_t x, int32_t y);
// Grows the 4-connected region from the seed with the scanline fill (the threshold fill and the wand):
// the seed row is scanned between the limit's left and right. Polls every 4096 pops.
void grow_region_scanline(int32_t x, int32_t y);
// A growth that has run for more than two seconds (120 ticks, now and start from the window layer's tick
// count, which wraps) shows its progress dialog, once.
bool fill_progress_due(uint32_t start_ticks, uint32_t now_ticks, bool shown);

// Marks every matching pixel of the filled bounds.
void mark_color_range_pixels();
// For every marked pixel writes the wand's mask value of its colour into the top byte of the canvas pixel
// at its canvas position (clipped to the canvas); other pixels keep their mask, or with clear_unmarked
// those inside the filled bounds become unselected (the mask outside them is the caller's) and the rows
// what each row holds is noted in written_rows.
void fill_region_to_selection(bool clear_unmarked = false);
// The first and last marked pixels of row y within columns [from, to); false when none is.
bool marked_span(int32_t y, int32_t from, int32_t to, int32_t* first, int32_t* last);
// Frees the bitmap, the span stack and the rows.
void free_fill_buffers();

bool test_row_bit(const uint8_t* row, int32_t x);
void set_row_bit(uint8_t* row, int32_t x);
// (|dR| + |dG| + |dB|) / 3, truncated.
int32_t color_distance(uint32_t a, uint32_t b);
int32_t top_byte_distance(uint32_t a, uint32_t b);
// Entries on the scanline fill's stack now, and the most there were during the last growth.
int32_t span_stack_depth();
int32_t span_stack_high_water();
