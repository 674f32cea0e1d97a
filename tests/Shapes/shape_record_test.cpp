// The stored form of shape layers: the header layout, the point array of straight and curved segments,
// the note, children, refused headers and damaged entries.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "Shapes/shape_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
uint16_t be16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

shape_layer* make_shape(const std::vector<FixedPoint>& pts, const char* note = nullptr) {
    shape_layer* s = new_plain_shape();
    set_polygon_path(s, pts);
    s->flags = shape_flag_filled | shape_flag_stroked | (13u << kShapeFillMethodShift);
    s->fill_color = 0x00CC2211;
    s->stroke_color = 0x00113355;
    s->stroke_width = 0x28000;
    s->fill_opacity = 0x8000;
    s->stroke_opacity = 0xFFFF;
    s->selected = 1;
    s->name[0] = 5;
    std::memcpy(s->name + 1, "Shape", 5);
    compute_shape_bounds(s);
    if (note) {
        s->note = reinterpret_cast<unsigned char*>(alloc_ptr_clear(256));
        s->note[0] = static_cast<unsigned char>(std::strlen(note));
        std::memcpy(s->note + 1, note, s->note[0]);
    }
    return s;
}

struct shape_holder {
    shape_layer* s;
    explicit shape_holder(shape_layer* shape) : s(shape) {}
    ~shape_holder() {
        if (s) dispose_layer(as_picture(s));
    }
};

std::vector<path_point> outline(const shape_layer* s) {
    const path_point* p = shape_points(s);
    return std::vector<path_point>(p, p + s->point_count + 1);
}

bool same(const std::vector<path_point>& a, const std::vector<path_point>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(path_point)) == 0;
}

const std::vector<FixedPoint> kSquare = {
    {1 << 16, 2 << 16}, {9 << 16, 2 << 16}, {9 << 16, 8 << 16}, {1 << 16, 8 << 16}};

TEST(ShapeRecords, HeaderAndPointsAreBigEndianAndReadBackEqual) {
    shape_holder s(make_shape(kSquare));
    Bytes out;
    append_shape_entry(out, s.s, 3);
    ASSERT_EQ(out.size(), size_t(108 + 5 * 40 + 2));
    EXPECT_EQ(be16(out, 0), 108);
    EXPECT_EQ(be16(out, 2), 2);
    EXPECT_EQ(be32(out, 4), 0u);
    EXPECT_EQ(be16(out, 8), 2);
    EXPECT_EQ(be16(out, 10), 3) << "the depth";
    EXPECT_EQ(out[13], 1);
    EXPECT_EQ(be32(out, 22), s.s->flags);
    EXPECT_EQ(out[26], 5);
    EXPECT_EQ(be32(out, 68), 0x00CC2211u);
    EXPECT_EQ(be32(out, 76), 0x28000u);
    EXPECT_EQ(be16(out, 86), 4);
    EXPECT_EQ(be16(out, 104), 0x8000);
    // The first point: a straight cubic segment, corner, its controls on the anchors.
    EXPECT_EQ(be32(out, 108), 0x110000u);
    EXPECT_EQ(be32(out, 112), uint32_t(1 << 16));
    EXPECT_EQ(be32(out, 128), uint32_t(9 << 16)) << "second control point on the next anchor";
    EXPECT_EQ(be32(out, 108 + 4 * 40 + 4), uint32_t(1 << 16)) << "the closing copy of point 0";

    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr);
    EXPECT_EQ(at, out.size());
    EXPECT_TRUE(same(outline(back.s), outline(s.s)));
    EXPECT_EQ(back.s->flags, s.s->flags);
    EXPECT_EQ(back.s->depth, 3);
    EXPECT_EQ(back.s->fill_color, s.s->fill_color);
    EXPECT_EQ(back.s->stroke_color, s.s->stroke_color);
    EXPECT_EQ(back.s->stroke_width, s.s->stroke_width);
    EXPECT_EQ(back.s->fill_opacity, 0x8000);
    EXPECT_EQ(back.s->bounds.top, s.s->bounds.top);
    EXPECT_EQ(back.s->bounds.right, s.s->bounds.right);
    EXPECT_EQ(back.s->origin_h, s.s->bounds.left);
    EXPECT_EQ(pstring_text(back.s->name), "Shape");
}

TEST(ShapeRecords, NotesAreLengthPrefixedAndPaddedToEven) {
    struct Case {
        const char* note;
        uint16_t stored_length;
        size_t stored_bytes;
    };
    for (const Case& c : {Case{nullptr, 0, 0}, Case{"abc", 4, 4}, Case{"abcd", 5, 6}}) {
        shape_holder s(make_shape(kSquare, c.note));
        Bytes out;
        append_shape_entry(out, s.s, 1);
        const size_t at_note = 108 + 5 * 40;
        ASSERT_EQ(out.size(), at_note + 2 + c.stored_bytes);
        EXPECT_EQ(be16(out, at_note), c.stored_length);
        size_t at = 0;
        shape_holder back(read_shape_entry(out.data(), out.size(), &at));
        ASSERT_NE(back.s, nullptr);
        if (c.note)
            EXPECT_EQ(pstring_text(back.s->note), c.note);
        else
            EXPECT_EQ(back.s->note, nullptr);
    }
}

TEST(ShapeRecords, ChildrenFollowTheirParent) {
    shape_holder s(make_shape(kSquare));
    for (int i = 0; i < 2; ++i)
        list_insert_after(s.s->children.prev,
                          reinterpret_cast<list_node*>(make_shape({{0, 0}, {1 << 16, 0}, {0, 1 << 16}})));
    Bytes out;
    append_shape_entry(out, s.s, 1);
    EXPECT_EQ(be32(out, 4), 2u);
    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr);
    EXPECT_EQ(at, out.size());
    ASSERT_EQ(list_count(&back.s->children), 2);
    EXPECT_EQ(reinterpret_cast<shape_layer*>(back.s->children.next)->point_count, 3);
}

TEST(ShapeRecords, CurvedSegmentsAndEveryAttributeReadBackAsStored) {
    shape_holder s(make_shape(kSquare));
    // The first segment bows upwards: both control points at y = -1.0.
    path_point* p = shape_points(s.s);
    p[0].control1.v = p[0].control2.v = -(1 << 16);
    p[0].flags &= ~path_point_corner;
    p[2].kept[1] = 0x12345678;
    s.s->shape_type = kShapeTypeEllipse;
    s.s->cap_join = 0x02;
    s.s->attr_reserved = 7;
    s.s->miter_limit = 0x18000;
    s.s->flatness = 40;
    s.s->flags |= shape_flag_even_odd;
    compute_shape_bounds(s.s);
    EXPECT_LT(s.s->outline_bounds.top, 2 << 16) << "the curve rises above its anchors";
    Bytes out;
    append_shape_entry(out, s.s, 1);
    EXPECT_EQ(be16(out, 64), kShapeTypeEllipse);
    EXPECT_EQ(out[66], 0x02);
    EXPECT_EQ(out[67], 7);
    EXPECT_EQ(be32(out, 80), 0x18000u);
    EXPECT_EQ(be16(out, 84), 40);
    EXPECT_EQ(be32(out, 92), uint32_t(s.s->outline_bounds.top));
    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr);
    EXPECT_TRUE(same(outline(back.s), outline(s.s))) << "the points word for word, curves kept";
    EXPECT_EQ(back.s->point_count, 4);
    EXPECT_EQ(back.s->shape_type, kShapeTypeEllipse);
    EXPECT_EQ(back.s->cap_join, 0x02);
    EXPECT_EQ(back.s->attr_reserved, 7);
    EXPECT_EQ(back.s->miter_limit, 0x18000);
    EXPECT_EQ(back.s->flatness, 40);
    EXPECT_EQ(back.s->flags, s.s->flags) << "the even-odd rule stays in the flags";
    EXPECT_EQ(std::memcmp(&back.s->outline_bounds, &s.s->outline_bounds, sizeof(LongRect)), 0);
}

TEST(ShapeRecords, AStoredFlatnessOfZeroReadsAsOne) {
    shape_holder s(make_shape(kSquare));
    Bytes out;
    append_shape_entry(out, s.s, 1);
    out[84] = out[85] = 0;
    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr);
    EXPECT_EQ(back.s->flatness, 1);
}

TEST(ShapeRecords, RefusedHeadersAndDamagedEntriesGiveNothing) {
    shape_holder s(make_shape(kSquare, "note"));
    list_insert_after(s.s->children.prev, reinterpret_cast<list_node*>(make_shape(kSquare)));
    Bytes good;
    append_shape_entry(good, s.s, 1);
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    for (const Case& c :
         {Case{"version 1", 3, 1}, Case{"size 110", 1, 110}, Case{"more children", 7, 9},
          Case{"more points than stored", 86, 0x7F}, Case{"a note past the end", 108 + 200, 0x7F}}) {
        Bytes bad = good;
        bad[c.at] = c.value;
        size_t at = 0;
        EXPECT_EQ(read_shape_entry(bad.data(), bad.size(), &at), nullptr) << c.what;
        EXPECT_EQ(at, 0u) << c.what;
    }
    for (size_t n = 0; n < good.size(); ++n) {
        size_t at = 0;
        EXPECT_EQ(read_shape_entry(good.data(), n, &at), nullptr) << n;
    }
    std::mt19937 rng(17);
    for (int trial = 0; trial < 300; ++trial) {
        Bytes bad = good;
        for (int i = 0; i < 3; ++i)
            bad[rng() % bad.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
        size_t at = 0;
        shape_holder back(read_shape_entry(bad.data(), bad.size(), &at));
        EXPECT_LE(at, bad.size());
    }
}

} // namespace
