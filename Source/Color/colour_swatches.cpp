/*
 * Fills caller-owned pixel buffers for the palette's swatches. A colour is varied if the engine's
 * callback says so, turned grey while a mask channel is current, and then given to the output
 * preview. The callback slot, the preview proc and the drag state are set from outside and shared
 * by the drawing functions; with no slot or proc installed, that step leaves the colour alone.
 * Drawing functions that may vary colours hold a kept_random_state for their whole run.
 */
#include "Color/colour_swatches.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Base/random_generator.h"
#include "Color/color_element_procs.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "Selections/channel_entry.h"

namespace {

color_variability_callback* g_variability_slot = nullptr;
swatch_output_preview_proc g_output_preview = nullptr;
bool g_primary_dragged = false;
uint32_t g_drag_start_color = 0;

color_variability_callback variability_callback() {
    // The slot is read at every call, so a callback the engine replaces there takes effect without
    // installing the slot again.
    return g_variability_slot ? *g_variability_slot : nullptr;
}

// Drawing a swatch may vary colours; the strokes and scripts that follow see the random sequence as it was.
class kept_random_state {
  public:
    kept_random_state() : state_(random_state), seeded_(random_seeded) {}
    // Runs on every way out of the drawing function, early returns included. The seeded flag goes
    // back together with the state, so the pair stays consistent.
    ~kept_random_state() {
        random_state = state_;
        random_seeded = seeded_;
    }
    kept_random_state(const kept_random_state&) = delete;
    kept_random_state& operator=(const kept_random_state&) = delete;

  private:
    int32_t state_;
    uint8_t seeded_;
};

// One colour through the output preview, as the swatch shows it.
uint32_t previewed(uint32_t colour) {
    uint32_t pixel = colour & 0x00FFFFFFu;
    output_preview_pixels(&pixel, 1);
    return pixel & 0x00FFFFFFu;
}

void fill_row(uint32_t* row, int32_t from, int32_t to, uint32_t colour) {
    // Only the lower bound is clamped; the caller must keep to within the row. An empty or
    // reversed range writes nothing.
    for (int32_t i = std::max<int32_t>(from, 0); i < to; ++i)
        row[i] = colour;
}

// Pixels each of its own varied primary colour.
void vary_pixels(uint32_t* pixels, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        pixels[i] = varied_primary_color();
}

} // namespace

void set_color_variability_slot(color_variability_callback* slot) {
    g_variability_slot = slot;
}

void set_swatch_output_preview(swatch_output_preview_proc proc) {
    g_output_preview = proc;
}

bool mask_channel_is_current() {
    if (!current_canvas) return false;
    const auto* entry = static_cast<const channel_entry*>(current_canvas->current_channel);
    return entry && is_mask_channel_kind(entry->kind);
}

bool color_variability_is_on() {
    color_variability_callback callback = variability_callback();
    return callback && callback(2, 0, nullptr);
}

uint32_t vary_color(uint32_t colour) {
    colour &= 0x00FFFFFFu;
    color_variability_callback callback = variability_callback();
    if (!callback || !callback(2, 0, nullptr)) return colour;
    const bool hsl = callback(1, 0, nullptr);
    uint32_t value = hsl ? rgb_to_hsl(colour) : colour;
    // The callback works in place on value, so a refusal returns the untouched colour and also
    // spares it a trip through HSL.
    if (!callback(3, 0, &value)) return colour;
    // The mask comes after the conversion back, since packed HSL carries the hue in its top byte.
    return (hsl ? hsl_to_rgb(value) : value) & 0x00FFFFFFu;
}

uint32_t varied_primary_color() {
    // Varied first and greyed after, so that a mask's swatch stays grey whatever the callback does
    // to the colour.
    return swatch_shown_color(vary_color(primary_color()));
}

uint32_t swatch_shown_color(uint32_t colour) {
    return mask_channel_is_current() ? grey_rgb(uint8_t(colour & 0xFF)) : colour & 0x00FFFFFFu;
}

void output_preview_pixels(uint32_t* pixels, int32_t count) {
    if (g_output_preview && pixels && count > 0) (void)g_output_preview(pixels, count);
}

void current_color_swatch_pixels(uint32_t* pixels, int32_t rows, int32_t columns) {
    if (!pixels || rows <= 0 || columns <= 0) return;
    const kept_random_state kept;
    const bool varied = color_variability_is_on();
    // Varied pixels go through the output preview by rows; a plain colour once, as one pixel.
    const uint32_t shown = swatch_shown_color(engine_color_state.current_color);
    // A varied colour is left unpreviewed here, because framed rows are previewed once they are
    // filled.
    const uint32_t colour = varied ? shown : previewed(shown);
    if (rows < 20) {
        for (int32_t r = 0; r < rows; ++r) {
            uint32_t* row = pixels + r * columns;
            if (varied)
                vary_pixels(row, columns);
            else
                fill_row(row, 0, columns, colour);
        }
        return;
    }
    const bool edited = primary_color_edited();
    const bool split = g_primary_dragged;
    // The drag-start colour arrives already in its shown form, so the plain case needs only the
    // preview.
    const uint32_t start = varied ? g_drag_start_color : previewed(g_drag_start_color);
    // The inner pixels are 2..columns-3; while dragged the first half of them show the new colour, the
    // rest and the pixel after them the drag-start colour.
    const int32_t split_at = 2 + std::max<int32_t>(columns - 4, 0) / 2;
    const int32_t first = edited ? 2 : 1;
    // With 20 columns, an edited colour fills 2 to 17. While dragged, split_at is 10: columns 2 to
    // 9 show the new colour, and 10 to 18 the drag-start colour.
    const int32_t last = edited && !split ? columns - 2 : columns - 1;
    for (int32_t r = 0; r < rows; ++r) {
        uint32_t* row = pixels + r * columns;
        // The whole row starts black, and the frame is whatever the inner loop leaves unwritten. A
        // row too narrow for inner pixels stays black.
        fill_row(row, 0, columns, 0);
        if (r == 0 || r == rows - 1 || (edited && (r == 1 || r == rows - 2))) continue;
        for (int32_t i = first; i < last; ++i) {
            const bool from_start = split && i >= split_at;
            if (varied)
                row[i] =
                    from_start ? swatch_shown_color(vary_color(g_drag_start_color)) : varied_primary_color();
            else
                row[i] = from_start ? start : colour;
        }
        // Only the inner pixels are passed on, so the black frame is not altered by the preview.
        if (varied && last > first) output_preview_pixels(row + first, last - first);
    }
}

void background_color_swatch_pixels(uint32_t* pixels, int32_t rows, int32_t columns) {
    if (!pixels || rows <= 0 || columns <= 0) return;
    const bool primary_edited = primary_color_edited();
    const uint32_t colour = previewed(swatch_shown_color(engine_color_state.background_color));
    // The frame is the reverse of the current colour's: one pixel while the primary colour is
    // edited, two otherwise. The second pixel in from each side therefore takes either the fill or
    // black.
    const uint32_t side = primary_edited ? colour : 0;
    for (int32_t r = 0; r < rows; ++r) {
        uint32_t* row = pixels + r * columns;
        if (r == 0 || r == rows - 1 || (!primary_edited && (r == 1 || r == rows - 2))) {
            fill_row(row, 0, columns, 0);
            continue;
        }
        fill_row(row, 0, columns, colour);
        row[0] = 0;
        if (columns > 1) row[1] = side;
        if (columns > 2) row[columns - 2] = side;
        // Written last so that the outer edge wins in narrow rows: with 2 columns, row[1] is first
        // given side and then black.
        row[columns - 1] = 0;
    }
}

void flat_color_swatch_pixels(uint32_t* pixels, int32_t rows, int32_t columns) {
    if (!pixels || rows <= 0 || columns <= 0) return;
    // The rows are contiguous, so the buffer is filled as one long row, and the preview runs once
    // for a single pixel.
    fill_row(pixels, 0, rows * columns, previewed(swatch_shown_color(engine_color_state.current_color)));
}

void variable_color_swatch_pixels(uint32_t* pixels, int32_t rows, int32_t columns) {
    if (!pixels || rows <= 0 || columns <= 0) return;
    const kept_random_state kept;
    if (!color_variability_is_on()) {
        flat_color_swatch_pixels(pixels, rows, columns);
        return;
    }
    vary_pixels(pixels, rows * columns);
    output_preview_pixels(pixels, rows * columns);
}

void set_primary_color_drag(bool dragged, uint32_t start_colour) {
    // Both values are replaced together; the start colour matters only while dragged is true.
    g_primary_dragged = dragged;
    g_drag_start_color = start_colour & 0x00FFFFFFu;
}

bool primary_color_dragged() {
    return g_primary_dragged;
}
