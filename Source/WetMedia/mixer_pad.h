#pragma once
// The colour mixer pad: one 800 x 800 surface of 0xAARRGGBB pixels (AA the paint coverage: 0 no paint,
// the background shows; the inverse of the program's other pictures), shown magnified or reduced and
// scrolled in the mixer palette's pad element, the record of rows the tools changed since the last
// partial redraw, the press dispatch to the current mixer tool and the view tools. One pad for the run.
#include <cstdint>

#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"
#include "WetMedia/mixer_tools.h"

class CPixmap;
class palette_obj;

constexpr int32_t kMixerPadSize = 800;
constexpr int kMixerPickupColors = 100;
constexpr int32_t kMixerNoSample = -1000;
constexpr int32_t kMixerNoDirtyLeft = 0x7FFFFFFF;

// Results of the pad's operations.
enum mixer_result : int16_t {
    mixer_ok = 0,
    mixer_no_memory = 5,
    mixer_nothing_to_draw = 6,
};

enum mixer_tool_kind : int32_t {
    mixer_tool_none = -1,
    mixer_tool_oil = 0,
    mixer_tool_smear = 1,
    mixer_tool_dropper = 2,
    mixer_tool_pickup = 3,
    mixer_tool_zoom = 4,
    mixer_tool_pan = 5,
};

struct mixer_pad {
    mixer_pad();
    ~mixer_pad();
    mixer_pad(const mixer_pad&) = delete;
    mixer_pad& operator=(const mixer_pad&) = delete;

    uint8_t initialised = 0;
    int32_t tool_kind = mixer_tool_none;
    float scale = 1.0f;
    float pan_x = 0.5f;
    float pan_y = 0.5f;
    CColorMixOilPaint oil_paint_tool;
    CColorMixSmearTool smear_tool;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t stroke_active = 0;
    uint8_t fast_draw = 0;
    uint8_t needs_redraw = 1;
    CPixmap* pixmap = nullptr;
    int32_t* dirty_left = nullptr;
    int32_t* dirty_right = nullptr;
    int32_t dirty_top = kMixerNoDirtyLeft;
    int32_t dirty_bottom = -1;
    uint32_t background = 0xFFFFFFFB;
    int32_t sample_h = kMixerNoSample;
    int32_t sample_v = kMixerNoSample;
    uint32_t pickup_colors[kMixerPickupColors]{};
    uint8_t pickup_valid = 0;
    uint8_t use_pickup = 0;
    uint8_t pickup_flag = 0;

    // Pixel (row, column) of the pad; no bounds test.
    uint32_t& at(int32_t row, int32_t column) const;
};

extern mixer_pad g_mixer_pad;

// The pad's element's pixels as draw_mixer_pad sees them: rows of columns 32-bit pixels and the
// element's rectangle in its window.
struct mixer_view_target {
    uint32_t* pixels = nullptr;
    int32_t columns = 0;
    int32_t rows = 0;
    Rect bounds{};
};
// The element's picture (null pixels when it has none or no element).
mixer_view_target mixer_view_of(const palette_obj* element);

// The immediate redraw of a part of the pad's element (window coordinates), which the palettes above
// this folder give; without it the element's pixels are updated and shown at its next draw.
using mixer_rect_redraw_proc = void (*)(palette_obj* element, const Rect& area);
void set_mixer_rect_redraw(mixer_rect_redraw_proc proc);

int16_t ensure_mixer_pad();
// ensure_mixer_pad when the pad is not ready yet; true when it is.
bool mixer_pad_ready();
int16_t alloc_mixer_pixels(int32_t width, int32_t height);
int16_t select_mixer_tool(int32_t kind);
int16_t set_mixer_tool(int16_t kind);
int16_t get_mixer_tool_kind();
int16_t mixer_tool_cursor();
void set_mixer_tools_brush_size(float size);
void toggle_mixer_tools_option();
int16_t mixer_pad_click(palette_obj* element, int32_t h, int32_t v, uint16_t modifiers);
// The press's first step for a painting tool: control points from where the tool last was towards the
// press (pad coordinates), at most six covering the last 5 pixels, the last the press itself.
int16_t catch_up_mixer_tool(CColorMixToolBase& tool, const mixer_point& press);
int16_t draw_mixer_pad(palette_obj* element, const LongRect* update);
// draw_mixer_pad's work on a given target (the element's pixels); redraw of the update's part included.
int16_t draw_mixer_pad_into(const mixer_view_target& target, palette_obj* element, const LongRect* update);
int16_t refresh_mixer_element(palette_obj* element);
mixer_point& view_to_pad(const palette_obj* element, mixer_point& point);
mixer_point& view_to_pad_in(const mixer_view_target& target, mixer_point& point);
void clear_mixer_dirty();
int16_t erase_mixer_pixels();
void clear_mixer_pad(uint8_t redraw);
void mixer_zoom_in();
void mixer_zoom_out();
void mixer_actual_size();
int16_t mixer_pan_drag(palette_obj* element, int32_t h, int32_t v);
void set_mixer_view(float scale, float pan_x, float pan_y, uint32_t background, uint8_t redraw);
void set_mixer_background(uint32_t colour);
uint32_t get_mixer_background();
float get_mixer_scale();
CPixmap* get_mixer_pixmap();
float* get_mixer_pan(float out[2]);
// The pad's pixel composited over background as the pad shows it (0xXXRRGGBB, the top byte the
// background's where any background shows).
uint32_t composite_mixer_pixel(uint32_t pixel, uint32_t background);
// The coverage-weighted mean of pad rows r0..r1 and columns c0..c1 (inclusive, inside the pad).
uint32_t average_mixer_box(int32_t r0, int32_t r1, int32_t c0, int32_t c1);
