#pragma once
// The current paper: its grain (one byte a cell, tiled endlessly over the canvas), where the grain lies
// on the canvas, the user's adjustments of it and its statistics. The brush engine holds the addresses of
// several fields, so the one record never moves and the fields keep their widths.
#include <cstdint>
#include <map>
#include <string>

#include "Platform/DAR32_14/dar_types.h"

struct paper_grain {
    Str31 paper_name{};      // the current paper's resource name
    Str63 library_name{};    // the working paper library's file name
    Handle buffer = nullptr; // height rows of stride bytes; each row repeats its own start to the end
    int16_t width = 0;
    int16_t height = 0;
    int16_t stride = 0;     // width + 240, at least 300
    int16_t origin_row = 0; // canvas row and column where grain cell (0, 0) lies
    int16_t origin_column = 0;
    int16_t base_origin_row = 0; // the origin every paper load restores
    int16_t base_origin_column = 0;
    int32_t scale = 1 << 16;     // 16.16, applied to 8-bit papers as they load
    int32_t contrast = 1 << 16;  // 16.16 gain about 128
    int32_t brightness = 0x8000; // 16.16 added level, 0.5 neutral
    uint8_t inverted = 0;
    uint8_t directional = 0;
    uint8_t colour_paper = 0;    // the library holds 32-bit papers ('FSFP')
    uint8_t library_changed = 0; // the working library differs from the file it was opened from
    uint8_t minimum = 0;         // over the visible cells
    uint8_t maximum = 255;
    uint8_t median = 128;
};
extern paper_grain current_paper_grain;

// The paper resource: a 22-byte header (2, width, height, 0, 1, 72.0, 0, offset of the first row), then
// height rows of width cells of one byte ('FSPG') or four (top byte, red, green, blue: 'FSFP').
constexpr ResType kPaperType = 0x46535047;       // 'FSPG'
constexpr ResType kColourPaperType = 0x46534650; // 'FSFP'
constexpr int32_t kPaperHeaderBytes = 22;
constexpr size_t kMostPaperName = 31;
// A paper record of width x height one-byte cells with the header writers fill in; null without memory.
Handle new_paper_record(int16_t width, int16_t height);

// The current paper record (the engine asks for it).
paper_grain* current_paper();

// The generated default paper's record (the first generated paper); null without memory.
Handle default_paper_record();
// The papers a first run's working library starts with, generated (128 x 128 each): their number, the
// name and a new record of each (null for an index outside them or without memory).
int32_t generated_paper_count();
const char* generated_paper_name(int32_t index);
Handle generated_paper_record(int32_t index);
// The size fields of an 8-bit paper record (memory order) when its cells lie inside it; false otherwise.
bool paper_record_dimensions(Handle record, int16_t* width, int16_t* height, int32_t* offset);
// Turns the header of a paper record between memory order and the file's (big-endian) order; the cells are
// bytes and stay. Nothing for a record shorter than its header.
void paper_header_to_other_order(uint8_t* record, int32_t size);
// Makes the generated default paper current when no paper is; false when its buffer cannot be allocated.
bool ensure_default_paper_grain();

// Count grain bytes at picture position (row, column) of the current target layer: the layer's origin is
// added, the grain origin taken off, and the fetch wraps along the paper row. Zeros while no paper is.
void get_grain_row(int16_t row, int16_t column, int16_t count, uint8_t* out);
// The same for a position already on the canvas (callers that move by their own picture's origin).
void get_canvas_grain_row(int16_t row, int16_t column, int16_t count, uint8_t* out);
// The canvas fetch with each byte repeated in the four bytes of a word; null, nothing written, while no
// paper is (previews and icons).
uint32_t* get_grain_row_words(int16_t row, int16_t column, int16_t count, uint32_t* out);
// The shell tells the grain where the current target layer lies (nothing: the canvas itself).
using grain_layer_origin_proc = void (*)(int16_t* row, int16_t* column);
// Answers the proc it replaces.
grain_layer_origin_proc set_grain_layer_origin_proc(grain_layer_origin_proc proc);

// Rebuilds the grain from a paper record (8-bit, or 32-bit when colour), with the current adjustments:
// the record is checked against its size first (message 91), the buffer replaced (message 11 without
// memory, and then no buffer is left), the origin reset to the base origin, the statistics recomputed.
// The record stays the caller's.
bool make_grain_from_record(Handle record, bool colour);
// Rebuilds the grain from the named paper of the working library (message 15 when it holds none); the
// current paper name is left as it is.
bool load_paper(ConstStringPtr name);
// load_paper of the current paper, a redraw of the preview, the default cursor.
void reload_paper(bool redraw);
// Saves the current paper's adjustments, takes the new paper's remembered ones and loads it; the name
// becomes current even when the load fails.
void select_paper(ConstStringPtr name);
// select_paper, then the controls show the paper's size and adjustments.
void select_paper_with_controls(ConstStringPtr name);
// Shows the current paper's name, size, adjustments and preview on its controls.
void refresh_paper_controls();

// Minimum, maximum and median of the visible cells (the median: the smallest value whose cumulative count
// passes half the cells).
void compute_grain_statistics();
// Every byte b of the buffer becomes min + max - b, then the statistics are recomputed.
void invert_grain_buffer();
void set_grain_inverted(bool inverted);
void toggle_grain_inverted();
void toggle_directional_grain();
bool is_directional_grain();
// Where grain cell (0, 0) lies on the canvas until the next paper load.
void set_grain_origin(int16_t row, int16_t column);

// The adjustments: stored and shown on their sliders, never reloaded (callers reload).
void set_paper_scale(int32_t value);
void set_paper_contrast(int32_t value);
void set_paper_brightness(int32_t value);
// A slider's change committed: the paper reloaded and the value recorded in its slot (7, 124, 125).
void commit_paper_scale();
void commit_paper_contrast();
void commit_paper_brightness();

// The value slots that record the grain's settings.
constexpr uint16_t kPaperScaleSlot = 7, kPaperContrastSlot = 124, kPaperBrightnessSlot = 125,
                   kGrainInvertedSlot = 4, kDirectionalGrainSlot = 151;

// One paper's adjustments as kept between runs ('PDTA', four 32-bit values).
struct grain_state {
    int32_t inverted = 0;
    int32_t scale = 1 << 16;
    int32_t contrast = 1 << 16;
    int32_t brightness = 0x8000;
};
constexpr ResType kGrainStateType = 0x50445441; // 'PDTA'

// The adjustments of every paper used, read from the preferences file's 'PDTA' resources when made and
// written back (ids 0, 1, ... in name order) when destroyed.
class GrainStateArchiver {
  public:
    explicit GrainStateArchiver(int16_t prefs_file);
    virtual ~GrainStateArchiver();
    // The paper's adjustments; a paper not seen yet gets the defaults.
    grain_state& lookup(ConstStringPtr name);
    size_t size() const { return states_.size(); }

  private:
    int16_t prefs_file_;
    std::map<std::string, grain_state> states_;
};
GrainStateArchiver& get_grain_state_archiver();
// Writes the states and forgets the archiver (at exit; tests call it for a restart).
void delete_grain_state_archiver();
void save_current_grain_state();
grain_state lookup_grain_state(ConstStringPtr name);
// Test support: the preferences file the archiver reads and writes (-1: the contents manager's).
void set_grain_prefs_file_for_testing(int16_t ref);
