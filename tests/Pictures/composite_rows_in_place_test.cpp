// The row compositor combines most layer rows straight from the layers' tiles. Its rows must be the
// same bytes, with the same dither values taken in the same order, as the plain form that reads each
// layer's row into a buffer and combines the buffer.
#include <algorithm>
#include <random>
#include <vector>

#include "pictures_test_support.h"
#include "Pictures/picture_lifecycle.h"
#include "support/dither_ring_mark.h"

#include "Color/layer_combine.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"

using namespace pictest;

namespace {

constexpr int16_t kHeight = 250; // crosses a tile row seam
constexpr int16_t kWidth = 700;  // and two tile column seams

// The plain form: the canvas row, then every visible layer's clipped row read into a buffer and
// combined over it. The document has no groups, masks, wet paint or depth.
void plain_row(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out) {
    slot_database(c->image_plane)->pb_get(row, column, count, out);
    std::vector<uint32_t> a(static_cast<size_t>(count));
    list_node* head = layer_children(c);
    for (list_node* n = head->next; n != head; n = n->next) {
        picture* l = as_picture(as_layer(n));
        if (l->flags & layer_flag_hidden) continue;
        if (row < l->bounds.top || row >= l->bounds.bottom) continue;
        if (row < l->origin_v || row >= l->origin_v + l->height) continue;
        const int start = std::max(
            {static_cast<int>(column), static_cast<int>(l->bounds.left), static_cast<int>(l->origin_h)});
        const int end = std::min({column + count, static_cast<int>(l->bounds.right), l->origin_h + l->width});
        if (end <= start) continue;
        slot_database(l->image_plane)
            ->pb_get(static_cast<short>(row - l->origin_v), static_cast<short>(start - l->origin_h),
                     static_cast<short>(end - start), a.data());
        setup_layer_float_combine(l, false);
        RIP_instance().GetFloatCombineProc()(out + (start - column), a.data(),
                                             static_cast<short>(end - start));
    }
}

// Empty, opaque and partly covered pixels in runs, and a band of stored pixels over a layer whose
// other tiles stay constant cells of its fill.
void paint_runs(picture* l, uint32_t seed, int painted_height) {
    paint(slot_database(l->image_plane), l->width, painted_height, [=](int x, int y) {
        const uint32_t h = hash(static_cast<uint32_t>(x / 13), static_cast<uint32_t>(y), seed);
        const uint32_t kind = h % 3;
        const uint32_t top =
            kind == 0
                ? 255u
                : (kind == 1
                       ? 0u
                       : 1u + (hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) >> 24) % 254u);
        return top << 24 | (hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 1) & 0x00FFFFFFu);
    });
}

picture* layer_over(canvas* c, int16_t height, int16_t width, int16_t h, int16_t v, uint32_t fill,
                    uint32_t seed, int painted_height) {
    picture* l = make_layer(height, width, h, v);
    EXPECT_NE(init_picture(l, height, width, fill), nullptr);
    paint_runs(l, seed, painted_height);
    append(c, l);
    return l;
}

class CompositeRowsInPlace : public ::testing::Test {
  protected:
    void SetUp() override {
        c = make_canvas(kHeight, kWidth);
        ASSERT_NE(c, nullptr);
        // Every opacity edge, on layers that straddle the tile seams at odd offsets.
        const uint16_t opacities[] = {0xFFFF, 0, 1, 254, 255, 0xFFFE};
        int16_t i = 0;
        for (uint16_t op : opacities) {
            picture* l =
                layer_over(c, 200, 500, static_cast<int16_t>(-30 + 47 * i), static_cast<int16_t>(7 * i),
                           0xFF000000u, 10u + static_cast<uint32_t>(i), 200);
            l->opacity = op;
            ++i;
        }
        // Constant cells of an empty, an opaque and a partly covered fill beside stored pixels.
        layer_over(c, kHeight, kWidth, 0, 0, 0xFF000000u, 30, 60);
        layer_over(c, 120, 300, 230, 100, 0x00336699u, 31, 10);
        picture* partial = layer_over(c, kHeight, kWidth, 0, 0, 0x80C08040u, 32, 100);
        partial->opacity = 0x9000;
        // Bounds narrower than the plane; other variants and methods.
        picture* narrow = layer_over(c, kHeight, kWidth, 0, 0, 0xFF000000u, 33, kHeight);
        narrow->bounds = Rect{20, 235, 230, 481};
        picture* plain = layer_over(c, 100, 400, 100, 120, 0xFF000000u, 34, 100);
        plain->transparency_on = 0;
        plain->opacity = 0x7000;
        picture* inverted = layer_over(c, 100, 400, 200, 40, 0xFF000000u, 35, 100);
        inverted->transparency_inverted = 1;
        picture* difference = layer_over(c, 150, 600, 50, 50, 0xFF000000u, 36, 150);
        difference->composite_method = 19;
        picture* hidden = layer_over(c, kHeight, kWidth, 0, 0, 0x00000000u, 37, kHeight);
        hidden->flags |= layer_flag_hidden;
        reset_composite_cache();
    }
    void TearDown() override { dispose_layer(c); }
    canvas* c = nullptr;
};

TEST_F(CompositeRowsInPlace, RowsAndSpansAreTheBytesOfThePlainForm) {
    std::mt19937 gen(4096);
    std::uniform_int_distribution<int> any_row(0, kHeight - 1), any_column(0, kWidth - 1);
    struct span {
        int16_t row, column, count;
    };
    std::vector<span> spans = {{0, 0, kWidth}, {239, 0, kWidth}, {240, 0, kWidth}, {249, 0, kWidth},
                               {50, 239, 2},   {50, 240, 240},   {120, 479, 1},    {120, 1, kWidth - 2}};
    for (int i = 0; i < 40; ++i) {
        const int column = any_column(gen);
        std::uniform_int_distribution<int> any_count(1, kWidth - column);
        spans.push_back({static_cast<int16_t>(any_row(gen)), static_cast<int16_t>(column),
                         static_cast<int16_t>(any_count(gen))});
    }
    for (const span& s : spans) {
        std::vector<uint32_t> fast(static_cast<size_t>(s.count)), plain(static_cast<size_t>(s.count));
        const DitherRingMark mark;
        plain_row(c, s.row, s.column, s.count, plain.data());
        const size_t served = mark.served();
        mark.rewind();
        composite_canvas_row(c, s.row, s.column, s.count, fast.data(), false);
        ASSERT_EQ(mark.served(), served) << "row " << s.row << " from " << s.column;
        ASSERT_EQ(fast, plain) << "row " << s.row << " from " << s.column << " count " << s.count;
    }
}

} // namespace
