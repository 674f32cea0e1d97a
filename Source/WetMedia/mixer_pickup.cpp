/*
 * Takes colours off the mixer pad and passes them on. Two drag loops follow the pressed pointer
 * until its release: one makes the colour under it the current colour, the other refills
 * pickup_colors through sample_pickup_strip. Those entries, with pickup_valid and pickup_flag in
 * g_mixer_pad, are what the store, get and put functions exchange with their callers, while
 * sample_h and sample_v hold the point that mixer_sample_at reads around. Calls to higher folders
 * go through g_pickup_services, so set_mixer_pickup_services has to run before a dab notice or a
 * reduced colour set can come about.
 */
#include "WetMedia/mixer_pickup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "Base/user_abort.h"
#include "Color/color_set_edit.h"
#include "Color/current_colors.h"
#include "Controls/ui_elements.h"
#include "WetMedia/mixer_pad.h"

namespace {

constexpr int16_t kElementUsePickupToggle = 410; // "Toggle Use Pick-up Color"

mixer_pickup_services g_pickup_services;

void dab_changed() {
    if (g_pickup_services.dab_changed) g_pickup_services.dab_changed();
}

// The clamp comes before the cast because converting a float beyond the int32_t range is
// undefined. Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t pick_nearest(float v) {
    return int32_t(std::clamp(std::round(v), -1.0e9f, 1.0e9f));
}

// Pressure and both axes count as well, so a pointer that stays in place but is pressed harder is
// sampled again.
bool same_sample(const mixer_point& a, const mixer_point& b) {
    return a.x == b.x && a.y == b.y && a.pressure == b.pressure && a.axis1 == b.axis1 && a.axis2 == b.axis2;
}

// Waits for the next move of the pressed pointer; true once it has been released.
bool pointer_released() {
    Point at{};
    int16_t change = 0;
    wait_mouse_change_timed(nullptr, 0, 1, &at, nullptr, &change);
    return change == 2;
}

} // namespace

void set_mixer_pickup_services(const mixer_pickup_services& services) {
    g_pickup_services = services;
}

// The remembered point is dropped at the start and set again at the end only if modifiers had Ctrl
// at the press, so a plain drag leaves none behind.
int16_t mixer_dropper_drag(palette_obj* element, int32_t, int32_t, uint16_t modifiers) {
    if (!mixer_pad_ready()) return mixer_ok;
    mixer_pad& pad = g_mixer_pad;
    const float inv = 1.0f / pad.scale;
    clear_mixer_sample_point();
    // Lies far off the pad so that the first real sample differs from it and is taken even if the
    // pointer never moves.
    mixer_point previous{-1000.0f, -1000.0f};
    const bool ctrl = (modifiers & 0x100) != 0;
    for (;;) {
        mixer_point sample{};
        read_next_mixer_point(element, &sample);
        view_to_pad(element, sample);
        if (!same_sample(sample, previous)) {
            previous = sample;
            const int32_t row = std::clamp(pick_nearest(sample.y), 0, kMixerPadSize - 1);
            const int32_t col = std::clamp(pick_nearest(sample.x), 0, kMixerPadSize - 1);
            uint32_t colour;
            if (pad.scale >= 1.0f) {
                colour = pad.at(row, col);
            } else {
                // Below scale 1 a view pixel spans 1 / scale pad pixels, so a box is averaged: at
                // scale 0.5 inv is 2, and row 10 gives rows 10 to 11. The min stops the box at the
                // pad's last row and column.
                const int32_t r1 = std::min(pick_nearest(float(row) + inv - 1.0f), kMixerPadSize - 1);
                const int32_t c1 = std::min(int32_t(std::trunc(float(col) + inv - 1.0f)), kMixerPadSize - 1);
                colour = average_mixer_box(row, r1, col, c1);
            }
            set_current_color(composite_mixer_pixel(colour, pad.background) ^ 0xFF000000u, true);
        }
        if (pointer_released()) break;
    }
    if (ctrl) {
        // Stored without clamping; mixer_sample_at clamps the point and its offset together.
        pad.sample_h = pick_nearest(previous.x);
        pad.sample_v = pick_nearest(previous.y);
    }
    return mixer_ok;
}

int16_t mixer_pickup_drag(palette_obj* element) {
    if (!mixer_pad_ready()) return mixer_ok;
    const float radius = g_mixer_pad.oil_paint_tool.GetBrushSize() / 2.0f;
    const uint32_t bg = g_mixer_pad.background;
    mixer_point previous{-1000.0f, -1000.0f};
    for (;;) {
        mixer_point sample{};
        read_next_mixer_point(element, &sample);
        view_to_pad(element, sample);
        if (!same_sample(sample, previous)) {
            // With composite 0 the entries keep the pad pixels' own coverage byte, and bg plays no
            // part.
            sample_pickup_strip(sample, radius, bg, 0);
            previous = sample;
        }
        if (pointer_released()) break;
    }
    return mixer_ok;
}

void sample_pickup_strip(const mixer_point& point, float r, uint32_t bg, uint8_t composite) {
    if (!mixer_pad_ready()) return;
    mixer_pad& pad = g_mixer_pad;
    // A strip without width samples one place; an unusable radius samples nothing.
    if (!(r > 0.0f) || !std::isfinite(r) || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
    const float step = 1.0f / (2.0f * r);
    const int32_t steps = int32_t(std::min(2.0f * r, 1.0e6f));
    int32_t previous = 0;
    for (int32_t i = 0; i <= steps; ++i) {
        const float u = float(i) * step;
        if (u > 1.0f) break;
        const int32_t px = pick_nearest(point.x - r + u * 2.0f * r), py = pick_nearest(point.y);
        // With r 10 there are 20 steps of 0.05; each moves one pad pixel and fills five entries,
        // so i = 1 writes 0 to 4 and i = 2 writes 5 to 9. When 2 * r is above 100, some steps find
        // k equal to previous and write nothing.
        const int32_t k = std::min(pick_nearest(u * 100.0f), kMixerPickupColors);
        if (px >= 0 && px < kMixerPadSize && py >= 0 && py < kMixerPadSize) {
            uint32_t value = pad.at(py, px);
            if (composite) value = composite_mixer_pixel(value, bg) | 0xFF000000u;
            for (int32_t j = previous; j < k; ++j)
                pad.pickup_colors[j] = value;
        }
        // Moves on even if the pixel lay off the pad: the entries passed over keep their older
        // colours and the later ones still land in their right places.
        previous = k;
    }
    set_pickup_valid(1);
}

// The whole array is copied, so colors must hold 100 entries. Unlike put_pickup_colors, this
// stores them whether or not use_pickup is on.
void store_pickup_colors(const uint32_t* colors, uint8_t flag) {
    std::memcpy(g_mixer_pad.pickup_colors, colors, sizeof g_mixer_pad.pickup_colors);
    g_mixer_pad.pickup_valid = 1;
    dab_changed();
    g_mixer_pad.pickup_flag = flag;
}

// Hands out the pad's own array, not a copy, so later sampling or storing changes what the pointer
// shows. The size is in bytes.
const uint32_t* get_pickup_buffer(int32_t* size, uint8_t* flag) {
    if (size) *size = int32_t(sizeof g_mixer_pad.pickup_colors);
    if (flag) *flag = g_mixer_pad.pickup_flag;
    return g_mixer_pad.pickup_colors;
}

uint8_t pickup_colors_valid() {
    return g_mixer_pad.pickup_valid;
}

uint8_t use_pickup_enabled() {
    return g_mixer_pad.use_pickup;
}

// Changes the flag alone; toggle_use_pickup_command also brings the element in line with it.
uint8_t toggle_use_pickup() {
    g_mixer_pad.use_pickup = g_mixer_pad.use_pickup ? 0 : 1;
    return g_mixer_pad.use_pickup;
}

void toggle_use_pickup_command() {
    set_element_state(kElementUsePickupToggle, toggle_use_pickup() != 0, false);
}

void set_pickup_valid(uint8_t flag) {
    g_mixer_pad.pickup_valid = flag;
    dab_changed();
}

void clear_mixer_sample_point() {
    g_mixer_pad.sample_h = g_mixer_pad.sample_v = kMixerNoSample;
}

void new_color_set_from_mixer() {
    if (!mixer_pad_ready()) return;
    const mixer_pickup_services& s = g_pickup_services;
    if (!s.begin_reduction || !s.add_reduction_row || !s.finish_reduction) return;
    mixer_pad& pad = g_mixer_pad;
    std::vector<uint32_t> row;
    try {
        // Allocated before begin_reduction, so that running out of memory here leaves no reduction
        // begun and the current colour set untouched.
        row.resize(size_t(pad.width));
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!s.begin_reduction(pad.width)) return;
    for (int32_t y = 0; y < pad.height; ++y) {
        for (int32_t x = 0; x < pad.width; ++x)
            row[size_t(x)] = composite_mixer_pixel(pad.at(y, x), pad.background) ^ 0xFF000000u;
        s.add_reduction_row(row.data(), pad.width);
    }
    uint32_t colours[256]{};
    if (!s.finish_reduction(colours)) return;
    set_color_set_from_table(colours);
}

uint8_t mixer_sample_point_set() {
    return g_mixer_pad.sample_h != kMixerNoSample ? 1 : 0;
}

uint8_t get_pickup_colors(uint32_t* first, uint32_t* second, uint8_t* flag) {
    (void)mixer_pad_ready();
    // On a 0 return neither buffer has been written. Otherwise both receive the same colours, so
    // each needs room for the full array.
    if (!g_mixer_pad.pickup_valid || !first || !second) return 0;
    std::memcpy(first, g_mixer_pad.pickup_colors, sizeof g_mixer_pad.pickup_colors);
    std::memcpy(second, g_mixer_pad.pickup_colors, sizeof g_mixer_pad.pickup_colors);
    if (flag) *flag = g_mixer_pad.pickup_flag;
    return 1;
}

// Sends no dab_changed notice. Once the colours are taken the result is the flag handed in, so 0
// does not by itself mean they were refused.
uint8_t put_pickup_colors(const uint32_t* colors, uint8_t flag) {
    if (!g_mixer_pad.use_pickup || !colors) return g_mixer_pad.use_pickup;
    std::memcpy(g_mixer_pad.pickup_colors, colors, sizeof g_mixer_pad.pickup_colors);
    g_mixer_pad.pickup_valid = 1;
    g_mixer_pad.pickup_flag = flag;
    return flag;
}

uint32_t mixer_sample_at(int32_t dx, int32_t dy) {
    if (!mixer_pad_ready()) return edited_color();
    // Added in 64 bits so that a large offset cannot overflow before the clamp brings it to the
    // nearest edge pixel.
    const int64_t row = std::clamp<int64_t>(int64_t(g_mixer_pad.sample_v) + dy, 0, kMixerPadSize - 1);
    const int64_t col = std::clamp<int64_t>(int64_t(g_mixer_pad.sample_h) + dx, 0, kMixerPadSize - 1);
    // The XOR inverts the coverage byte: an opaque pad pixel comes out with 0x00 on top, an empty
    // one with 0xFF.
    return g_mixer_pad.at(int32_t(row), int32_t(col)) ^ 0xFF000000u;
}
