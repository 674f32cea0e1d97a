#include "Shapes/shape_attributes.h"

#include <algorithm>
#include <cstring>

#include "Shapes/shape_layer.h"

shape_attr_record shape_attr_values = {
    0, 0, 0x30000, 0xFFFF, 0, 0, 0x70000, 1, 0, 0xFFFF, 0, 0x10000, {0},
};

namespace {

void set_flag(shape_layer* shape, uint32_t flag, bool on) {
    shape->flags = on ? (shape->flags | flag) : (shape->flags & ~flag);
}

int32_t held(int32_t value, int32_t most) {
    return std::clamp(value, 0, most);
}

} // namespace

uint16_t stored_shape_opacity(int32_t value) {
    return value == kShapeOpacityFull ? 0xFFFF : static_cast<uint16_t>(value & 0xFFFF);
}

int16_t shape_flatness_of(int32_t value) {
    const int32_t whole = static_cast<int32_t>((static_cast<int64_t>(value) + 0x8000) >> 16);
    return static_cast<int16_t>(std::clamp(whole, 1, 100));
}

int32_t held_shape_attr_value(int16_t item, int32_t value) {
    switch (item) {
    case shape_attr_stroke:
    case shape_attr_fill:
    case shape_attr_even_odd:
        return value != 0 ? 1 : 0;
    case shape_attr_stroke_color:
    case shape_attr_fill_color:
        return value & 0xFFFFFF;
    case shape_attr_stroke_width:
        return held(value, kShapeStrokeWidthMost);
    case shape_attr_miter_limit:
        return held(value, kShapeMiterLimitMost);
    case shape_attr_stroke_opacity:
    case shape_attr_fill_opacity:
        return held(value, kShapeOpacityFull);
    case shape_attr_cap:
    case shape_attr_join:
        return held(value, kShapeCapJoinMost);
    case shape_attr_flatness:
        return held(value, kShapeFlatnessMost);
    default:
        return value;
    }
}

void stage_shape_attr(int16_t item, int32_t value, const unsigned char* name) {
    shape_attr_record& v = shape_attr_values;
    if (item != shape_attr_name) value = held_shape_attr_value(item, value);
    switch (item) {
    case shape_attr_stroke: v.stroke_on = static_cast<uint8_t>(value); break;
    case shape_attr_stroke_color: v.stroke_color = static_cast<uint32_t>(value); break;
    case shape_attr_stroke_width: v.stroke_width = value; break;
    case shape_attr_stroke_opacity: v.stroke_opacity = stored_shape_opacity(value); break;
    case shape_attr_cap: v.cap = static_cast<int16_t>(value); break;
    case shape_attr_join: v.join = static_cast<int16_t>(value); break;
    case shape_attr_miter_limit: v.miter_limit = value; break;
    case shape_attr_fill: v.fill_on = static_cast<uint8_t>(value); break;
    case shape_attr_fill_color: v.fill_color = static_cast<uint32_t>(value); break;
    case shape_attr_fill_opacity: v.fill_opacity = stored_shape_opacity(value); break;
    case shape_attr_even_odd: v.even_odd = static_cast<uint8_t>(value); break;
    case shape_attr_flatness: v.flatness = value; break;
    case shape_attr_name: {
        const size_t n = name != nullptr ? std::min<size_t>(name[0], kShapeNameLongest) : 0;
        v.name[0] = static_cast<unsigned char>(n);
        if (n > 0) std::memcpy(v.name + 1, name + 1, n);
        break;
    }
    default: break;
    }
}

int32_t staged_shape_attr(int16_t item) {
    const shape_attr_record& v = shape_attr_values;
    switch (item) {
    case shape_attr_stroke: return v.stroke_on;
    case shape_attr_stroke_color: return static_cast<int32_t>(v.stroke_color);
    case shape_attr_stroke_width: return v.stroke_width;
    case shape_attr_stroke_opacity: return v.stroke_opacity;
    case shape_attr_cap: return v.cap;
    case shape_attr_join: return v.join;
    case shape_attr_miter_limit: return v.miter_limit;
    case shape_attr_fill: return v.fill_on;
    case shape_attr_fill_color: return static_cast<int32_t>(v.fill_color);
    case shape_attr_fill_opacity: return v.fill_opacity;
    case shape_attr_even_odd: return v.even_odd;
    case shape_attr_flatness: return v.flatness;
    default: return 0;
    }
}

bool apply_shape_attr(shape_layer* shape, int16_t item) {
    if (shape == nullptr) return false;
    const shape_attr_record& v = shape_attr_values;
    bool outline = false;
    switch (item) {
    case shape_attr_stroke:
        set_flag(shape, shape_flag_stroked, v.stroke_on != 0);
        outline = true;
        break;
    case shape_attr_stroke_color: shape->stroke_color = v.stroke_color; break;
    case shape_attr_stroke_width:
        shape->stroke_width = v.stroke_width;
        outline = true;
        break;
    case shape_attr_stroke_opacity: shape->stroke_opacity = v.stroke_opacity; break;
    case shape_attr_cap:
        shape->cap_join = static_cast<uint8_t>((shape->cap_join & 0xF0) | (v.cap & 0xF));
        outline = true;
        break;
    case shape_attr_join:
        shape->cap_join = static_cast<uint8_t>((shape->cap_join & 0x0F) | ((v.join & 0xF) << 4));
        outline = true;
        break;
    case shape_attr_miter_limit:
        shape->miter_limit = v.miter_limit;
        outline = true;
        break;
    case shape_attr_fill:
        set_flag(shape, shape_flag_filled, v.fill_on != 0);
        outline = true;
        break;
    case shape_attr_fill_color: shape->fill_color = v.fill_color; break;
    case shape_attr_fill_opacity: shape->fill_opacity = v.fill_opacity; break;
    case shape_attr_even_odd: set_flag(shape, shape_flag_even_odd, v.even_odd != 0); break;
    case shape_attr_flatness:
        shape->flatness = shape_flatness_of(v.flatness);
        return false;
    case shape_attr_name: {
        const size_t n = std::min<size_t>(v.name[0], kShapeNameLongest);
        shape->name[0] = static_cast<unsigned char>(n);
        std::memcpy(shape->name + 1, v.name + 1, n);
        return false;
    }
    default: return false;
    }
    drop_shape_renditions(shape);
    if (outline) compute_shape_bounds(shape);
    return true;
}

int32_t shape_attr_of(const shape_layer* shape, int16_t item) {
    switch (item) {
    case shape_attr_stroke: return (shape->flags & shape_flag_stroked) != 0 ? 1 : 0;
    case shape_attr_stroke_color: return static_cast<int32_t>(shape->stroke_color & 0xFFFFFF);
    case shape_attr_stroke_width: return shape->stroke_width;
    case shape_attr_stroke_opacity: return shape->stroke_opacity;
    case shape_attr_cap: return shape->cap_join & 0xF;
    case shape_attr_join: return shape->cap_join >> 4;
    case shape_attr_miter_limit: return shape->miter_limit;
    case shape_attr_fill: return (shape->flags & shape_flag_filled) != 0 ? 1 : 0;
    case shape_attr_fill_color: return static_cast<int32_t>(shape->fill_color & 0xFFFFFF);
    case shape_attr_fill_opacity: return shape->fill_opacity;
    case shape_attr_even_odd: return (shape->flags & shape_flag_even_odd) != 0 ? 1 : 0;
    case shape_attr_flatness: return static_cast<int32_t>(shape->flatness) << 16;
    default: return 0;
    }
}

void stage_shape_attrs_of(const shape_layer* shape) {
    if (shape == nullptr) return;
    for (int16_t item = 0; item < shape_attr_name; ++item) {
        const int32_t value = shape_attr_of(shape, item);
        // Opacities are kept as stored; staging would read a full 0xFFFF as a fraction.
        if (item == shape_attr_stroke_opacity)
            shape_attr_values.stroke_opacity = static_cast<uint16_t>(value);
        else if (item == shape_attr_fill_opacity)
            shape_attr_values.fill_opacity = static_cast<uint16_t>(value);
        else
            stage_shape_attr(item, value, nullptr);
    }
    stage_shape_attr(shape_attr_name, 0, shape->name);
}

bool shape_attr_matches(const shape_layer* shape, int16_t item) {
    if (shape == nullptr) return false;
    if (item == shape_attr_name) {
        const size_t n = std::min<size_t>(shape->name[0], kShapeNameLongest);
        return n == shape_attr_values.name[0] && std::memcmp(shape->name + 1, shape_attr_values.name + 1, n) == 0;
    }
    return shape_attr_of(shape, item) == staged_shape_attr(item);
}
