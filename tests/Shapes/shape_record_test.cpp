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
#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
uint16_t be16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

shape_layer* make_shape(std::vector<frisket_point> pts, const char* note = nullptr) {
    shape_layer* s = new_shape_layer();
    s->path = new_frisket();
    s->path->flags = frisket_winding;
    s->path->point_count = static_cast<int16_t>(pts.size());
    pts.push_back(pts.front());
    s->path->points = NewHandle(static_cast<int32_t>(pts.size() * sizeof(frisket_point)));
    std::memcpy(*s->path->points, pts.data(), pts.size() * sizeof(frisket_point));
    s->point_count = s->path->point_count;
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

std::vector<frisket_point> outline(const shape_layer* s) {
    const auto* p = reinterpret_cast<const frisket_point*>(*s->path->points);
    return std::vector<frisket_point>(p, p + s->path->point_count + 1);
}

bool same(const std::vector<frisket_point>& a, const std::vector<frisket_point>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(frisket_point)) == 0;
}

const std::vector<frisket_point> kSquare = {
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
    EXPECT_EQ(back.s->path->flags, frisket_winding);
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
        list_insert_after(s.s->sub_shapes.prev,
                          reinterpret_cast<list_node*>(make_shape({{0, 0}, {1 << 16, 0}, {0, 1 << 16}})));
    Bytes out;
    append_shape_entry(out, s.s, 1);
    EXPECT_EQ(be32(out, 4), 2u);
    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr);
    EXPECT_EQ(at, out.size());
    ASSERT_EQ(list_count(&back.s->sub_shapes), 2);
    EXPECT_EQ(reinterpret_cast<shape_layer*>(back.s->sub_shapes.next)->path->point_count, 3);
}

TEST(ShapeRecords, CurvedSegmentsAreFlattenedIntoTheOutline) {
    shape_holder s(make_shape(kSquare));
    Bytes out;
    append_shape_entry(out, s.s, 1);
    // Pull the first segment's control points off the line: it bows upwards.
    const size_t p = 108;
    for (size_t w : {p + 16, p + 24})
        out[w] = 0xFF, out[w + 1] = 0xFF, out[w + 2] = 0, out[w + 3] = 0; // y = -1.0
    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr);
    EXPECT_EQ(back.s->path->point_count, 4 + 15);
    const std::vector<frisket_point> pts = outline(back.s);
    EXPECT_EQ(pts[0].x, 1 << 16);
    EXPECT_LT(pts[8].y, 2 << 16) << "the middle of the curve lies above the straight line";
    EXPECT_EQ(pts[16].x, 9 << 16) << "the next anchor follows the curve";
}

TEST(ShapeRecords, RefusedHeadersAndDamagedEntriesGiveNothing) {
    shape_holder s(make_shape(kSquare, "note"));
    list_insert_after(s.s->sub_shapes.prev, reinterpret_cast<list_node*>(make_shape(kSquare)));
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
