/*
 * Keeps the shape tool record in memory, derives from it, within limits, the attributes new shapes
 * are copied from, and leaves saving to an installed callback, so nothing here depends on the
 * preferences file.
 */
#include "Shapes/shape_tool_prefs.h"

#include <algorithm>

#include "Shapes/shape_attributes.h"
#include "Shapes/shape_layer.h"

shape_tool_prefs_record shape_tool_prefs;

namespace {
void (*g_shape_prefs_writer)() = nullptr;
} // namespace

void take_shape_defaults() {
    const shape_tool_prefs_record& p = shape_tool_prefs;
    shape_layer& d = default_shape_attributes;
    d.flags = p.flags & ~shape_flag_open;
    d.fill_color = p.fill_color & 0xFFFFFF;
    d.stroke_color = p.stroke_color & 0xFFFFFF;
    // The record holds opacity as a signed 16-bit value, so the cast turns its -1 into 65535,
    // which is fully opaque.
    d.fill_opacity = static_cast<uint16_t>(p.fill_opacity);
    d.stroke_opacity = static_cast<uint16_t>(p.stroke_opacity);
    // The stroker reads these as they are: a damaged file must not hand it values no control can give.
    d.miter_limit = std::clamp(p.miter_limit, 0, kShapeMiterLimitMost);
    d.stroke_width = std::clamp(p.stroke_width, 0, kShapeStrokeWidthMost);
    d.flatness = static_cast<int16_t>(std::clamp<int>(p.flatness, 1, 100));
    // Cap and join are limited separately: with a limit of 2, a stored 0x51 gives cap 1 and join
    // 2, packed again as 0x21.
    const int cap = std::min<int>(p.cap_join & 0xF, kShapeCapJoinMost);
    const int join = std::min<int>(p.cap_join >> 4, kShapeCapJoinMost);
    d.cap_join = static_cast<uint8_t>(join << 4 | cap);
}

void get_shape_tool_prefs(shape_tool_prefs_record* out) {
    if (out != nullptr) *out = shape_tool_prefs;
}

void set_shape_tool_prefs(const shape_tool_prefs_record& record) {
    shape_tool_prefs = record;
    take_shape_defaults();
    write_shape_tool_prefs();
}

void set_shape_tool_prefs_writer(void (*write)()) {
    g_shape_prefs_writer = write;
}

void write_shape_tool_prefs() {
    if (g_shape_prefs_writer != nullptr) g_shape_prefs_writer();
}
