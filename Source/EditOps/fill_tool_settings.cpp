/*
 * Keeps the settings of two tools in globals and passes changed values on to the controls that
 * show them. A bucket setter stores the 16.16 value, derives the rounded whole and the tolerance
 * plus feather sum, then updates its element. The crop setters turn 16.16 sides into doubles and
 * recompute the shared ratio before showing the side again.
 */
#include "EditOps/fill_tool_settings.h"

#include <string_view>

#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"

paint_bucket_settings g_paint_bucket{32 << 16, 0, 32, 0, 32, 0, 0, 1};
crop_tool_settings g_crop_tool;

namespace {
// Rounds 16.16 to the nearest whole, halves upward: 0x208000 (32.5) gives 33. The sum is taken in
// 64 bits so that adding the half cannot overflow near the top of int32_t.
int16_t whole(int32_t value) {
    return static_cast<int16_t>((static_cast<int64_t>(value) + 0x8000) >> 16);
}
void recompute_ratio() {
    g_crop_tool.ratio =
        g_crop_tool.ratio_height == 0 ? 1.0 : g_crop_tool.ratio_width / g_crop_tool.ratio_height;
}
int32_t side_value(double side) {
    return static_cast<int32_t>(side * 65536.0 + 0.5);
}
} // namespace

void set_bucket_tolerance(int32_t value) {
    g_paint_bucket.tolerance = value;
    g_paint_bucket.tolerance_whole = whole(value);
    g_paint_bucket.tolerance_plus_feather =
        static_cast<int16_t>(g_paint_bucket.tolerance_whole + g_paint_bucket.feather_whole);
    set_element_value(kElementBucketTolerance, value, false);
}

void set_bucket_feather(int32_t value) {
    g_paint_bucket.feather = value;
    g_paint_bucket.feather_whole = whole(value);
    g_paint_bucket.tolerance_plus_feather =
        static_cast<int16_t>(g_paint_bucket.tolerance_whole + g_paint_bucket.feather_whole);
    set_element_value(kElementBucketColorFeather, value, false);
}

// The weave cannot be chosen here, since an index of 3 is stored as 2, the clone source.
void set_bucket_fill_source(int16_t index) {
    g_paint_bucket.fill_source = index > 1 ? 2 : index;
    set_element_short_value(kElementFillWith, g_paint_bucket.fill_source, false);
    redraw_element(kElementFillPreview, false);
    redraw_element(kElementFillSelector, false);
}

void set_bucket_layer_option(int16_t index) {
    g_paint_bucket.layer_option = index;
    // Redrawn even when the value is the same, so the control shows it again after a reset.
    set_element_short_value(kElementWhatToFill, index, true);
}

int16_t get_bucket_layer_option() {
    return g_paint_bucket.layer_option;
}

// A write through this pointer changes the 16.16 value alone; the rounded value and the sum stay
// as they were until set_bucket_tolerance runs.
int32_t* bind_tolerance_value() {
    return &g_paint_bucket.tolerance;
}

int32_t* bind_feather_value() {
    return &g_paint_bucket.feather;
}

int32_t* bucket_slider_value_for(const unsigned char* command) {
    if (command == nullptr) return nullptr;
    // The command is a Pascal string: its first byte is the length, and the text has no terminator
    // to rely on.
    const std::string_view name(reinterpret_cast<const char*>(command + 1), command[0]);
    if (name == "Set Bucket Tolerance") return bind_tolerance_value();
    if (name == "Set Bucket Color Feather") return bind_feather_value();
    return nullptr;
}

void set_bucket_antialias(uint8_t on) {
    g_paint_bucket.antialias = on ? 1 : 0;
    set_element_state(kElementBucketAntialias, on != 0, false);
}

void set_crop_ratio_width(int32_t value) {
    g_crop_tool.ratio_width = value / 65536.0;
    recompute_ratio();
    set_element_value(kElementCropRatioWidth, side_value(g_crop_tool.ratio_width), false);
}

void set_crop_ratio_height(int32_t value) {
    g_crop_tool.ratio_height = value / 65536.0;
    recompute_ratio();
    set_element_value(kElementCropRatioHeight, side_value(g_crop_tool.ratio_height), false);
}

void set_crop_aspect_locked(uint8_t on) {
    g_crop_tool.aspect_lock = on ? 1 : 0;
}
