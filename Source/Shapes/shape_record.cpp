#include "Shapes/shape_record.h"

#include <algorithm>
#include <cstring>

#include "Base/byte_fields.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr int kMaxNesting = 32;
constexpr int kNoteBytes = 256;
constexpr int16_t kFlatnessLeast = 1;
constexpr int16_t kFlatnessMost = 100;

constexpr auto put16 = be_put16;
constexpr auto put32 = be_put32;
constexpr auto get16 = be_get16;
constexpr auto get32 = be_get32;

int32_t child_count(const shape_layer* shape) {
    int32_t n = 0;
    if (shape->children.next)
        for (const list_node* c = shape->children.next; c != &shape->children; c = c->next)
            ++n;
    return n;
}

// The anchors a stored shape has: its count, when its block holds the records the count needs.
int32_t stored_anchors(const shape_layer* shape) {
    if (shape->points == nullptr || shape->point_count < 1) return 0;
    return shape_points_held(shape) > shape->point_count ? shape->point_count : 0;
}

void dispose_shape(shape_layer* shape) {
    dispose_layer(as_picture(shape));
}

bool points_from_bytes(shape_layer* shape, const uint8_t* p, int32_t count) {
    if (alloc_shape_points(shape, static_cast<int16_t>(count)) != 0) return false;
    auto* words = reinterpret_cast<uint32_t*>(shape_points(shape));
    for (int32_t i = 0; i < (count + 1) * (kPathPointSize / 4); ++i)
        words[i] = get32(p + 4 * i);
    return true;
}

shape_layer* read_entry(const uint8_t* data, size_t size, size_t* at, int nesting) {
    if (nesting > kMaxNesting || size - *at < size_t(kShapeRecordHeaderSize)) return nullptr;
    shape_layer* shape = new_shape_record();
    if (shape == nullptr) return nullptr;
    int32_t header_size = 0, children = 0;
    if (!read_shape_record_header(shape, data + *at, &header_size, &children)) {
        dispose_shape(shape);
        return nullptr;
    }
    size_t p = *at + kShapeRecordHeaderSize;
    const int32_t anchors = shape->point_count;
    const size_t point_bytes = size_t(anchors + 1) * kPathPointSize;
    bool ok = anchors >= 0 && size - p >= point_bytes;
    if (ok) {
        // A shape without anchors was stored with one empty closing record: it has no path.
        ok = anchors == 0 || points_from_bytes(shape, data + p, anchors);
        p += point_bytes;
    }
    if (ok) ok = size - p >= 2;
    if (ok) {
        const size_t note = get16(data + p);
        p += 2;
        ok = note <= size_t(kNoteBytes) && size - p >= ((note + 1) & ~size_t(1));
        if (ok && note > 0) {
            shape->note = reinterpret_cast<unsigned char*>(alloc_ptr_clear(kNoteBytes));
            ok = shape->note != nullptr;
            // The note is length-prefixed; its length byte must agree with the bytes stored.
            if (ok) {
                std::memcpy(shape->note, data + p, note);
                shape->note[0] = static_cast<unsigned char>(std::min<size_t>(shape->note[0], note - 1));
            }
        }
        p += (note + 1) & ~size_t(1);
    }
    for (int32_t k = 0; ok && k < children; ++k) {
        shape_layer* child = read_entry(data, size, &p, nesting + 1);
        if (child == nullptr)
            ok = false;
        else
            list_insert_after(shape->children.prev, reinterpret_cast<list_node*>(child));
    }
    if (!ok) {
        dispose_shape(shape);
        return nullptr;
    }
    *at = p;
    return shape;
}

} // namespace

void write_shape_record_header(uint8_t* out, const shape_layer* shape, int16_t depth, int32_t* size) {
    std::memset(out, 0, kShapeRecordHeaderSize);
    put16(out, kShapeRecordHeaderSize);
    put16(out + 2, kShapeRecordVersion);
    put32(out + 4, static_cast<uint32_t>(child_count(shape)));
    put16(out + 8, static_cast<uint16_t>(picture_kind_shape));
    put16(out + 10, static_cast<uint16_t>(depth));
    out[13] = shape->selected;
    put16(out + 14, static_cast<uint16_t>(shape->bounds.top));
    put16(out + 16, static_cast<uint16_t>(shape->bounds.left));
    put16(out + 18, static_cast<uint16_t>(shape->bounds.bottom));
    put16(out + 20, static_cast<uint16_t>(shape->bounds.right));
    put32(out + 22, shape->flags & ~shape_flag_points_in_use);
    std::memcpy(out + 26, shape->name, 32);
    put16(out + 64, static_cast<uint16_t>(shape->shape_type));
    out[66] = shape->cap_join;
    out[67] = shape->attr_reserved;
    put32(out + 68, shape->fill_color);
    put32(out + 72, shape->stroke_color);
    put32(out + 76, static_cast<uint32_t>(shape->stroke_width));
    put32(out + 80, static_cast<uint32_t>(shape->miter_limit));
    put16(out + 84, static_cast<uint16_t>(shape->flatness));
    put16(out + 86, static_cast<uint16_t>(stored_anchors(shape)));
    put32(out + 88, static_cast<uint32_t>(shape->outline_bounds.left));
    put32(out + 92, static_cast<uint32_t>(shape->outline_bounds.top));
    put32(out + 96, static_cast<uint32_t>(shape->outline_bounds.right));
    put32(out + 100, static_cast<uint32_t>(shape->outline_bounds.bottom));
    put16(out + 104, shape->fill_opacity);
    put16(out + 106, shape->stroke_opacity);
    if (size) *size = kShapeRecordHeaderSize;
}

bool read_shape_record_header(shape_layer* shape, const uint8_t* header, int32_t* size,
                              int32_t* child_count) {
    const int32_t stored_size = get16(header);
    if (size) *size = stored_size;
    if (child_count) *child_count = static_cast<int32_t>(get32(header + 4));
    if (stored_size != kShapeRecordHeaderSize ||
        static_cast<int16_t>(get16(header + 2)) != kShapeRecordVersion)
        return false;
    shape->kind = picture_kind_shape;
    shape->depth = static_cast<int16_t>(get16(header + 10));
    shape->selected = header[13];
    shape->bounds = Rect{static_cast<int16_t>(get16(header + 14)), static_cast<int16_t>(get16(header + 16)),
                         static_cast<int16_t>(get16(header + 18)), static_cast<int16_t>(get16(header + 20))};
    shape->origin_h = shape->bounds.left;
    shape->origin_v = shape->bounds.top;
    shape->flags = get32(header + 22) & ~shape_flag_points_in_use;
    std::memcpy(shape->name, header + 26, 32);
    if (shape->name[0] > 31) shape->name[0] = 31;
    shape->shape_type = static_cast<int16_t>(get16(header + 64));
    shape->cap_join = header[66];
    shape->attr_reserved = header[67];
    shape->fill_color = get32(header + 68);
    shape->stroke_color = get32(header + 72);
    shape->stroke_width = static_cast<int32_t>(get32(header + 76));
    shape->miter_limit = static_cast<int32_t>(get32(header + 80));
    shape->flatness = std::clamp(static_cast<int16_t>(get16(header + 84)), kFlatnessLeast, kFlatnessMost);
    shape->point_count = static_cast<int16_t>(get16(header + 86));
    shape->outline_bounds = LongRect{static_cast<int32_t>(get32(header + 88)), static_cast<int32_t>(get32(header + 92)),
                                     static_cast<int32_t>(get32(header + 96)),
                                     static_cast<int32_t>(get32(header + 100))};
    shape->fill_opacity = get16(header + 104);
    shape->stroke_opacity = get16(header + 106);
    return true;
}

void append_shape_entry(std::vector<uint8_t>& out, const shape_layer* shape, int16_t depth) {
    const size_t start = out.size();
    out.resize(start + kShapeRecordHeaderSize);
    write_shape_record_header(out.data() + start, shape, depth, nullptr);
    const int32_t anchors = stored_anchors(shape);
    const size_t at_points = out.size();
    // No path: the one closing record of an empty one.
    out.resize(at_points + size_t(anchors + 1) * kPathPointSize, 0);
    if (anchors > 0) {
        const auto* words = reinterpret_cast<const uint32_t*>(shape_points(shape));
        for (int32_t i = 0; i < (anchors + 1) * (kPathPointSize / 4); ++i)
            put32(out.data() + at_points + 4 * size_t(i), words[i]);
    }
    const size_t note = shape->note && shape->note[0] ? size_t(shape->note[0]) + 1 : 0;
    const size_t at = out.size();
    out.resize(at + 2 + ((note + 1) & ~size_t(1)), 0);
    put16(out.data() + at, static_cast<uint16_t>(note));
    if (note) std::memcpy(out.data() + at + 2, shape->note, note);
    if (shape->children.next)
        for (const list_node* c = shape->children.next; c != &shape->children; c = c->next)
            append_shape_entry(out, reinterpret_cast<const shape_layer*>(c), depth);
}

shape_layer* read_shape_entry(const uint8_t* data, size_t size, size_t* at) {
    if (data == nullptr || at == nullptr || *at > size) return nullptr;
    return read_entry(data, size, at, 0);
}
