#include "Shapes/shape_record.h"

#include <algorithm>
#include <cstring>

#include "Base/byte_fields.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr uint32_t kPointKindCubic = 0x10000;
constexpr uint32_t kPointCorner = 0x100000;
constexpr uint32_t kShapeEvenOdd = 0x8;
constexpr int16_t kShapeTypePath = 100;
constexpr uint8_t kDefaultCapJoin = 0x11;
constexpr int32_t kDefaultMiter = 0x70000;
constexpr int16_t kDefaultFlatness = 1;
constexpr int kMaxNesting = 32;
// Pieces each curved segment read from a file becomes; the polygon keeps at most 32767 points.
constexpr int kCurvePieces = 16;
constexpr int32_t kMaxPolygonPoints = 32767;
constexpr int kNoteBytes = 256;

constexpr auto put16 = be_put16;
constexpr auto put32 = be_put32;
constexpr auto get16 = be_get16;
constexpr auto get32 = be_get32;

const frisket_point* polygon(const shape_layer* shape, int32_t* n) {
    *n = 0;
    const frisket* path = shape->path;
    if (path == nullptr || path->points == nullptr || path->point_count < 1) return nullptr;
    *n = std::min<int32_t>(path->point_count, get_handle_size(path->points) / int32_t(sizeof(frisket_point)));
    return reinterpret_cast<const frisket_point*>(*path->points);
}

int32_t child_count(const shape_layer* shape) {
    int32_t n = 0;
    if (shape->sub_shapes.next)
        for (const list_node* c = shape->sub_shapes.next; c != &shape->sub_shapes; c = c->next)
            ++n;
    return n;
}

void put_point(uint8_t* p, uint32_t flags, const frisket_point& a, const frisket_point& b) {
    std::memset(p, 0, kPathPointSize);
    put32(p, flags);
    put32(p + 4, static_cast<uint32_t>(a.x));
    put32(p + 8, static_cast<uint32_t>(a.y));
    put32(p + 12, static_cast<uint32_t>(a.x));
    put32(p + 16, static_cast<uint32_t>(a.y));
    put32(p + 20, static_cast<uint32_t>(b.x));
    put32(p + 24, static_cast<uint32_t>(b.y));
}

void dispose_shape(shape_layer* shape) {
    dispose_layer(as_picture(shape));
}

// The point array as a closed polygon: every anchor, and for a segment whose control points leave the
// straight line, the points of the cubic between its anchors.
bool polygon_from_points(shape_layer* shape, const uint8_t* p, int32_t count) {
    std::vector<frisket_point> out;
    out.reserve(static_cast<size_t>(count) + 1);
    auto word = [&](int32_t i, int w) { return static_cast<Fixed>(get32(p + i * kPathPointSize + 4 * w)); };
    for (int32_t i = 0; i < count; ++i) {
        const double x0 = word(i, 1), y0 = word(i, 2), c1x = word(i, 3), c1y = word(i, 4);
        const double c2x = word(i, 5), c2y = word(i, 6), x3 = word(i + 1, 1), y3 = word(i + 1, 2);
        out.push_back(frisket_point{word(i, 1), word(i, 2)});
        const bool straight = c1x == x0 && c1y == y0 && c2x == x3 && c2y == y3;
        if (straight) continue;
        for (int k = 1; k < kCurvePieces; ++k) {
            const double t = double(k) / kCurvePieces, u = 1 - t;
            const double x = u * u * u * x0 + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * x3;
            const double y = u * u * u * y0 + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * y3;
            out.push_back(frisket_point{static_cast<Fixed>(x), static_cast<Fixed>(y)});
        }
    }
    if (out.empty() || int32_t(out.size()) > kMaxPolygonPoints) return out.empty();
    out.push_back(out.front());
    frisket* path = new_frisket();
    if (path == nullptr) return false;
    path->points = NewHandle(static_cast<int32_t>(out.size() * sizeof(frisket_point)));
    if (path->points == nullptr) {
        free_frisket(path);
        return false;
    }
    std::memcpy(*path->points, out.data(), out.size() * sizeof(frisket_point));
    path->point_count = static_cast<int16_t>(out.size() - 1);
    path->flags = (shape->flags & kShapeEvenOdd) ? 0 : frisket_winding;
    shape->path = path;
    shape->point_count = path->point_count;
    return true;
}

shape_layer* read_entry(const uint8_t* data, size_t size, size_t* at, int nesting) {
    if (nesting > kMaxNesting || size - *at < size_t(kShapeRecordHeaderSize)) return nullptr;
    shape_layer* shape = new_shape_layer();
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
        ok = anchors == 0 || polygon_from_points(shape, data + p, anchors);
        p += point_bytes;
    }
    // The fill rule now lives in the outline.
    shape->flags &= ~kShapeEvenOdd;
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
            list_insert_after(shape->sub_shapes.prev, reinterpret_cast<list_node*>(child));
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
    int32_t anchors = 0;
    polygon(shape, &anchors);
    uint32_t flags = shape->flags & ~kShapeEvenOdd;
    if (shape->path && !(shape->path->flags & frisket_winding)) flags |= kShapeEvenOdd;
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
    put32(out + 22, flags);
    std::memcpy(out + 26, shape->name, 32);
    // Shape kind, cap and join, miter limit and flatness are not kept by the shape record: the defaults
    // of a new free path are stored.
    put16(out + 64, static_cast<uint16_t>(kShapeTypePath));
    out[66] = kDefaultCapJoin;
    put32(out + 68, shape->fill_color);
    put32(out + 72, shape->stroke_color);
    put32(out + 76, static_cast<uint32_t>(shape->stroke_width));
    put32(out + 80, static_cast<uint32_t>(kDefaultMiter));
    put16(out + 84, static_cast<uint16_t>(kDefaultFlatness));
    put16(out + 86, static_cast<uint16_t>(anchors));
    put32(out + 88, static_cast<uint32_t>(int32_t(uint32_t(shape->bounds.left) << 16)));
    put32(out + 92, static_cast<uint32_t>(int32_t(uint32_t(shape->bounds.top) << 16)));
    put32(out + 96, static_cast<uint32_t>(int32_t(uint32_t(shape->bounds.right) << 16)));
    put32(out + 100, static_cast<uint32_t>(int32_t(uint32_t(shape->bounds.bottom) << 16)));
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
    shape->flags = get32(header + 22);
    std::memcpy(shape->name, header + 26, 32);
    if (shape->name[0] > 31) shape->name[0] = 31;
    shape->fill_color = get32(header + 68);
    shape->stroke_color = get32(header + 72);
    shape->stroke_width = static_cast<int32_t>(get32(header + 76));
    shape->point_count = static_cast<int16_t>(get16(header + 86));
    shape->fill_opacity = get16(header + 104);
    shape->stroke_opacity = get16(header + 106);
    return true;
}

void append_shape_entry(std::vector<uint8_t>& out, const shape_layer* shape, int16_t depth) {
    const size_t start = out.size();
    out.resize(start + kShapeRecordHeaderSize);
    write_shape_record_header(out.data() + start, shape, depth, nullptr);
    int32_t anchors = 0;
    const frisket_point* pts = polygon(shape, &anchors);
    if (anchors > 0) {
        const size_t at = out.size();
        out.resize(at + size_t(anchors + 1) * kPathPointSize);
        for (int32_t i = 0; i <= anchors; ++i) {
            const frisket_point& a = pts[i % anchors];
            const frisket_point& b = pts[(i + 1) % anchors];
            put_point(out.data() + at + size_t(i) * kPathPointSize, kPointKindCubic | kPointCorner, a, b);
        }
    } else {
        // No outline: the one closing record of an empty path.
        out.resize(out.size() + kPathPointSize, 0);
    }
    const size_t note = shape->note && shape->note[0] ? size_t(shape->note[0]) + 1 : 0;
    const size_t at = out.size();
    out.resize(at + 2 + ((note + 1) & ~size_t(1)), 0);
    put16(out.data() + at, static_cast<uint16_t>(note));
    if (note) std::memcpy(out.data() + at + 2, shape->note, note);
    if (shape->sub_shapes.next)
        for (const list_node* c = shape->sub_shapes.next; c != &shape->sub_shapes; c = c->next)
            append_shape_entry(out, reinterpret_cast<const shape_layer*>(c), depth);
}

shape_layer* read_shape_entry(const uint8_t* data, size_t size, size_t* at) {
    if (data == nullptr || at == nullptr || *at > size) return nullptr;
    return read_entry(data, size, at, 0);
}
