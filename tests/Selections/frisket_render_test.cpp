// The frisket renderer against sample counts worked out here: every pixel's 16 samples (quarter-pixel
// steps from its top-left corner) tested against the exact polygon edges by each frisket's fill rule,
// then the mask byte each coverage gives, frisket after frisket. Random polygons with holes, both rules,
// inverted and overlapping friskets; the documented edge values; a 20000-pixel-wide picture; feathering.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Base/current_document.h"
#include "EditOps/mask_feather.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Selections/frisket_render.h"
#include "Selections/selection_outline.h"
#include "support/engine_test_setup.h"
#include "support/path_test_paths.h"
#include "support/saved_globals.h"

namespace {

using path_test::add_child;
using path_test::polygon_path;

frisket_point fp(double x, double y) {
    return frisket_point{path_test::px(x), path_test::px(y)};
}

// One frisket as the oracle reads it: its polygons (outline, then holes) and its flags.
struct oracle_frisket {
    std::vector<std::vector<frisket_point>> polygons;
    bool winding = false;
    bool inverted = false;
};

enum class sample { outside, inside, unsure };

// The sample at quarter column c, sub-scanline k. An edge takes part on k when its upper y <= k < its
// lower y and crosses left of the sample when its x there is <= c; a crossing within a hair of the sample
// leaves the sample unsure: the renderer steps x in 16.16 and truncates each step, which over the few
// hundred sub-scanlines here moves it by less than 1/256 of a quarter column.
sample sample_at(const oracle_frisket& f, int64_t c, int64_t k) {
    constexpr long double hair = 1.0L / 256;
    int32_t near_sum = 0, far_sum = 0; // crossings counted with x <= c + hair, and with x <= c - hair
    for (const auto& poly : f.polygons)
        for (size_t i = 1; i < poly.size(); ++i) {
            const long double py = std::max(0, poly[i - 1].y) * 4.0L / 65536, qy = std::max(0, poly[i].y) * 4.0L / 65536;
            const long double px = std::max(0, poly[i - 1].x) * 4.0L / 65536, qx = std::max(0, poly[i].x) * 4.0L / 65536;
            if (py == qy) continue;
            const bool up = qy < py;
            const long double uy = up ? qy : py, ly = up ? py : qy, ux = up ? qx : px, lx = up ? px : qx;
            if (!(uy <= k && k < ly)) continue;
            const long double x = ux + (lx - ux) * (k - uy) / (ly - uy);
            const int32_t step = f.winding ? (up ? -1 : 1) : 1;
            if (x <= c + hair) near_sum += step;
            if (x <= c - hair) far_sum += step;
        }
    auto in = [&](int32_t s) { return f.winding ? s != 0 : (s & 1) != 0; };
    if (in(near_sum) != in(far_sum)) return sample::unsure;
    return in(near_sum) ? sample::inside : sample::outside;
}

uint8_t apply(uint8_t m, int n, bool inverted) {
    if (n == 0) return m;
    if (n == 16) return inverted ? 0xff : 0;
    const uint32_t g = 255 - uint32_t(n) * 16;
    return static_cast<uint8_t>(inverted ? 255 - ((255 - m) * g + 127) / 255 : (m * g + 127) / 255);
}

// The expected top bytes, with -1 where some sample of the pixel is unsure.
std::vector<int> expected_mask(const std::vector<oracle_frisket>& friskets, int32_t height, int32_t width,
                               uint8_t start) {
    std::vector<int> out(static_cast<size_t>(height) * width, start);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            int& m = out[static_cast<size_t>(y) * width + x];
            for (const oracle_frisket& f : friskets) {
                int n = 0;
                bool unsure = false;
                for (int dk = 0; dk < 4; ++dk)
                    for (int dc = 0; dc < 4; ++dc) {
                        const sample s = sample_at(f, 4 * x + dc, 4 * y + dk);
                        unsure = unsure || s == sample::unsure;
                        n += s == sample::inside;
                    }
                if (unsure || m < 0) {
                    m = -1;
                    break;
                }
                m = apply(static_cast<uint8_t>(m), n, f.inverted);
            }
        }
    return out;
}

std::vector<uint8_t> top_bytes(picture* pic) {
    std::vector<uint8_t> out;
    IPictureDatabase* db = slot_database(pic->image_plane);
    std::vector<uint32_t> row(static_cast<size_t>(pic->width));
    for (int16_t y = 0; y < pic->height; ++y) {
        db->pb_get(y, 0, pic->width, row.data());
        for (uint32_t p : row)
            out.push_back(static_cast<uint8_t>(p >> 24));
    }
    return out;
}

// A star-shaped polygon around a centre (never crossing itself), clockwise or not.
std::vector<frisket_point> star(std::mt19937& rng, double cx, double cy, double radius, int points, bool reverse) {
    std::uniform_real_distribution<double> r(0.35, 1.0), wobble(-0.3, 0.3);
    std::vector<frisket_point> p;
    for (int i = 0; i < points; ++i) {
        const double a = (i + 0.5 + wobble(rng)) * 2 * M_PI / points * (reverse ? -1 : 1);
        p.push_back(fp(cx + radius * r(rng) * std::cos(a), cy + radius * r(rng) * std::sin(a)));
    }
    return p;
}

// Points anywhere in the box: the polygon crosses itself, so the two rules differ.
std::vector<frisket_point> tangle(std::mt19937& rng, double l, double t, double r, double b, int points) {
    std::uniform_real_distribution<double> x(l, r), y(t, b);
    std::vector<frisket_point> p;
    for (int i = 0; i < points; ++i)
        p.push_back(fp(x(rng), y(rng)));
    return p;
}

class FrisketRender : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool started = false;
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("frisket-render"));
            started = true;
        }
        install_mask_feather();
        list_init(&list_);
    }
    void TearDown() override {
        free_frisket_list(&list_);
        if (c_ != nullptr) dispose_picture(c_);
        if (layer_ != nullptr) dispose_picture(layer_);
        c_ = nullptr;
        layer_ = nullptr;
    }
    canvas* make_canvas(int16_t height, int16_t width) {
        c_ = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
        EXPECT_NE(c_, nullptr);
        fill(c_, 0xff000000u);
        return c_;
    }
    void fill(picture* pic, uint32_t value) {
        IPictureDatabase* db = slot_database(pic->image_plane);
        std::vector<uint32_t> row(static_cast<size_t>(pic->width), value);
        for (int16_t y = 0; y < pic->height; ++y)
            db->pb_put(y, 0, pic->width, row.data());
    }
    // Adds a selected frisket of the polygons (the first the outline, the others its holes).
    frisket* add(const std::vector<std::vector<frisket_point>>& polygons, bool winding, bool inverted) {
        frisket* f = polygon_path(polygons[0]);
        for (size_t i = 1; i < polygons.size(); ++i)
            add_child(f, polygon_path(polygons[i]));
        f->flags |= frisket_selected;
        if (winding) f->flags |= frisket_winding;
        if (inverted) f->flags |= frisket_inverted;
        list_insert_after(list_.prev, as_node(f));
        oracle_frisket o{{}, winding, inverted};
        for (auto p : polygons) {
            p.push_back(p.front());
            o.polygons.push_back(p);
        }
        oracle_.push_back(o);
        return f;
    }
    list_node list_{};
    std::vector<oracle_frisket> oracle_;
    canvas* c_ = nullptr;
    picture* layer_ = nullptr;
    saved_globals globals_{current_canvas};
};

struct random_case {
    const char* name;
    uint32_t seed;
    int friskets;
    bool winding;
    int inverted_every; // every n-th frisket takes its area away (0: none)
    bool tangled;       // self-crossing outlines in place of stars with holes
};

TEST_F(FrisketRender, RandomFrisketsMatchTheirSampleCounts) {
    const random_case cases[] = {
        {"one star with holes, even-odd", 11, 1, false, 0, false},
        {"one star with holes, non-zero", 12, 1, true, 0, false},
        {"overlapping stars, even-odd", 13, 4, false, 0, false},
        {"overlapping stars, non-zero", 14, 4, true, 0, false},
        {"every second inverted, even-odd", 15, 4, false, 2, false},
        {"every second inverted, non-zero", 16, 4, true, 2, false},
        {"tangles, even-odd", 17, 3, false, 3, true},
        {"tangles, non-zero", 18, 3, true, 3, true},
        {"reaching past the right and bottom edges", 19, 3, false, 2, false},
    };
    for (const random_case& rc : cases) {
        SCOPED_TRACE(rc.name);
        TearDown();
        SetUp();
        oracle_.clear();
        canvas* c = make_canvas(48, 64);
        std::mt19937 rng(rc.seed);
        const bool past = rc.seed == 19;
        std::uniform_real_distribution<double> cx(past ? 40 : 14, past ? 70 : 50), cy(past ? 30 : 12, past ? 55 : 36);
        for (int i = 0; i < rc.friskets; ++i) {
            const bool inverted = rc.inverted_every != 0 && i % rc.inverted_every == rc.inverted_every - 1;
            if (rc.tangled) {
                add({tangle(rng, 1, 1, 63, 47, 9)}, rc.winding, inverted);
                continue;
            }
            const double x = cx(rng), y = cy(rng);
            std::vector<std::vector<frisket_point>> polys{star(rng, x, y, 13, 11, false)};
            // Two holes, one traced the other way round: non-zero fills the one that runs the same way.
            polys.push_back(star(rng, x - 2.5, y - 1.5, 2.2, 5, true));
            polys.push_back(star(rng, x + 2.5, y + 1.5, 2.2, 5, false));
            add(polys, rc.winding, inverted);
        }
        Rect changed{};
        render_friskets_to_mask(c, &list_, &changed);
        const std::vector<int> want = expected_mask(oracle_, c->height, c->width, 0xff);
        const std::vector<uint8_t> got = top_bytes(c);
        int unsure = 0, wrong = 0, partial = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            if (want[i] < 0) {
                ++unsure;
                continue;
            }
            partial += want[i] != 0 && want[i] != 0xff;
            if (got[i] != want[i] && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << i % c->width << "," << i / c->width << ": " << int(got[i])
                              << " in place of " << want[i];
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_LT(unsure, int(want.size()) / 50);
        EXPECT_GT(partial, 20) << "the edges are anti-aliased";
        EXPECT_FALSE(changed.top >= changed.bottom);
    }
}

struct edge_case {
    const char* name;
    std::vector<frisket_point> outline;
    int16_t x, y;  // a pixel to look at
    uint8_t start; // its top byte before
    bool inverted;
    uint8_t want;
};

TEST_F(FrisketRender, EdgesGiveTheirCoverage) {
    const edge_case cases[] = {
        {"inside a whole-pixel rectangle", {fp(10, 5), fp(20, 5), fp(20, 9), fp(10, 9)}, 10, 5, 0xff, false, 0},
        {"right of a whole-pixel rectangle", {fp(10, 5), fp(20, 5), fp(20, 9), fp(10, 9)}, 20, 5, 0xff, false, 0xff},
        {"left edge at 10.5: 8 of 16", {fp(10.5, 5), fp(20, 5), fp(20, 9), fp(10.5, 9)}, 10, 6, 0xff, false, 127},
        {"left edge at 10.25: 12 of 16", {fp(10.25, 5), fp(20, 5), fp(20, 9), fp(10.25, 9)}, 10, 6, 0xff, false, 63},
        {"inverted over a selection, fully", {fp(10, 5), fp(20, 5), fp(20, 9), fp(10, 9)}, 12, 6, 0, true, 0xff},
        {"inverted at 10.5 raises the byte", {fp(10.5, 5), fp(20, 5), fp(20, 9), fp(10.5, 9)}, 10, 6, 0, true, 128},
    };
    for (const edge_case& e : cases) {
        SCOPED_TRACE(e.name);
        TearDown();
        SetUp();
        canvas* c = make_canvas(16, 32);
        fill(c, uint32_t{e.start} << 24 | 0x123456);
        add({e.outline}, false, e.inverted);
        Rect changed{};
        render_friskets_to_mask(c, &list_, &changed);
        const std::vector<uint8_t> got = top_bytes(c);
        EXPECT_EQ(int(got[size_t(e.y) * c->width + e.x]), int(e.want));
        uint32_t pixel = 0;
        slot_database(c->image_plane)->pb_get(e.y, e.x, 1, &pixel);
        EXPECT_EQ(pixel & 0xffffff, 0x123456u) << "colour bytes are kept";
    }
}

TEST_F(FrisketRender, TwoOverlappingFrisketsApplyInListOrder) {
    canvas* c = make_canvas(16, 32);
    add({{fp(10.5, 2), fp(20, 2), fp(20, 8), fp(10.5, 8)}}, false, false);  // g1 = 127 on column 10
    add({{fp(10.25, 4), fp(20, 4), fp(20, 12), fp(10.25, 12)}}, false, false); // g2 = 63
    Rect changed{};
    render_friskets_to_mask(c, &list_, &changed);
    EXPECT_EQ(int(top_bytes(c)[5 * 32 + 10]), ((255 * 127 + 127) / 255 * 63 + 127) / 255);
}

TEST_F(FrisketRender, AFrisketOutsideThePictureWritesNothing) {
    canvas* c = make_canvas(16, 32);
    add({{fp(40, 2), fp(60, 2), fp(60, 8), fp(40, 8)}}, false, false);
    add({{fp(2, 20), fp(8, 20), fp(8, 30), fp(2, 30)}}, false, false);
    Rect changed{1, 1, 1, 1};
    render_friskets_to_mask(c, &list_, &changed);
    EXPECT_EQ(changed.top, 0);
    EXPECT_EQ(changed.bottom, 0);
    EXPECT_EQ(changed.right, 0);
    for (uint8_t m : top_bytes(c))
        ASSERT_EQ(m, 0xff);
}

// Sixty strips in one frisket cross every sub-scanline 120 times; each one is selected.
TEST_F(FrisketRender, EveryCrossingOfASubScanlineCounts) {
    canvas* c = make_canvas(8, 256);
    std::vector<std::vector<frisket_point>> strips;
    for (int i = 0; i < 60; ++i)
        strips.push_back({fp(4 * i + 1, 1), fp(4 * i + 3, 1), fp(4 * i + 3, 6), fp(4 * i + 1, 6)});
    frisket* f = add({strips[0]}, false, false);
    for (size_t i = 1; i < strips.size(); ++i)
        add_child(f, polygon_path(strips[i]));
    f->bounds[2] = path_test::px(256);
    Rect changed{};
    render_friskets_to_mask(c, &list_, &changed);
    const std::vector<uint8_t> got = top_bytes(c);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(got[3 * 256 + 4 * i + 1], 0) << "strip " << i;
        EXPECT_EQ(got[3 * 256 + 4 * i + 3], 0xff) << "gap after strip " << i;
    }
}

// Past 16383 pixels quarter columns no longer fit 16 bits.
TEST_F(FrisketRender, AWidePictureRendersToItsRightEdge) {
    layer_ = new_picture(8, 20000, 0xff000000u);
    ASSERT_NE(layer_, nullptr);
    add({{fp(16000.5, 2), fp(19990, 2), fp(19990, 6), fp(16000.5, 6)}}, false, false);
    Rect changed{};
    render_friskets_to_mask(layer_, &list_, &changed);
    const std::vector<uint8_t> got = top_bytes(layer_);
    EXPECT_EQ(got[3 * 20000 + 15999], 0xff);
    EXPECT_EQ(got[3 * 20000 + 16000], 127);
    EXPECT_EQ(got[3 * 20000 + 18000], 0);
    EXPECT_EQ(got[3 * 20000 + 19989], 0);
    EXPECT_EQ(got[3 * 20000 + 19990], 0xff);
    EXPECT_EQ(changed.left, 16000);
    EXPECT_EQ(changed.right, 19990);
}

// A feathered canvas frisket goes through the fourth plane, which is empty again afterwards; its edge is
// the feather of the hard edge, laid into the mask.
TEST_F(FrisketRender, AFeatheredCanvasFrisketSoftensItsEdgeThroughTheFourthPlane) {
    canvas* c = make_canvas(40, 60);
    frisket* f = add({{fp(20, 10), fp(40, 10), fp(40, 30), fp(20, 30)}}, false, false);
    f->feather_radius = 4 << 16;
    Rect changed{};
    render_friskets_to_mask(c, &list_, &changed);
    EXPECT_EQ(slot_database(c->aux_plane), nullptr);
    // The feather's reach: the radius and the half-widths of its two passes (4 + 2 + 2).
    EXPECT_EQ(changed.left, 12);
    EXPECT_EQ(changed.right, 48);
    const std::vector<uint8_t> got = top_bytes(c);
    EXPECT_EQ(got[20 * 60 + 30], 0) << "the middle stays selected";
    EXPECT_EQ(got[20 * 60 + 10], 0xff) << "beyond the feather nothing is selected";
    EXPECT_GT(got[20 * 60 + 19], 0x40);
    EXPECT_LT(got[20 * 60 + 19], 0xff);
    EXPECT_GT(got[20 * 60 + 20], 0);
    EXPECT_LT(got[20 * 60 + 20], 0xc0);

    // The same edge feathered by hand: the hard edge in a plane of its own, softened, then laid in.
    canvas* hard = new_canvas(40, 60, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(hard, nullptr);
    fill(hard, 0xff000000u);
    f->feather_radius = 0;
    render_friskets_to_mask(hard, &list_, &changed);
    ASSERT_TRUE(feather_mask(&changed, 4 << 16, hard, frisket_plane_image, false));
    EXPECT_EQ(top_bytes(hard), got);
    dispose_picture(hard);
}

// On a layer every frisket is drawn hard and the layer is feathered once, by the last one's radius.
TEST_F(FrisketRender, ALayerIsFeatheredOnceByTheLastRadius) {
    layer_ = new_picture(40, 80, 0xff000000u);
    ASSERT_NE(layer_, nullptr);
    frisket* a = add({{fp(10, 10), fp(30, 10), fp(30, 30), fp(10, 30)}}, false, false);
    frisket* b = add({{fp(45, 10), fp(65, 10), fp(65, 30), fp(45, 30)}}, false, false);
    a->feather_radius = 3 << 16;
    b->feather_radius = 8 << 16;
    Rect changed{};
    render_friskets_to_mask(layer_, &list_, &changed);
    const std::vector<uint8_t> got = top_bytes(layer_);

    picture* by_hand = new_picture(40, 80, 0xff000000u);
    ASSERT_NE(by_hand, nullptr);
    a->feather_radius = b->feather_radius = 0;
    Rect area{};
    render_friskets_to_mask(by_hand, &list_, &area);
    ASSERT_TRUE(feather_mask(&area, 8 << 16, by_hand, frisket_plane_image, false));
    EXPECT_EQ(top_bytes(by_hand), got);
    // The radius and its two passes (8 + 5 + 5) reach past the layer's edges.
    EXPECT_EQ(changed.left, 0);
    EXPECT_EQ(changed.right, 80);
    dispose_picture(by_hand);
}

// For the current document the renderer sets the selection bounds and traces the outline anew.
TEST_F(FrisketRender, TheCurrentDocumentGetsItsBoundsAndOutline) {
    canvas* c = make_canvas(16, 32);
    current_canvas = c;
    c->selection_mask_present = 1;
    add({{fp(4, 3), fp(7, 3), fp(7, 5), fp(4, 5)}}, false, false);
    Rect changed{};
    render_friskets_to_mask(c, &list_, &changed);
    EXPECT_EQ(c->selection_bounds.top, 3);
    EXPECT_EQ(c->selection_bounds.left, 4);
    EXPECT_EQ(c->selection_bounds.bottom, 5);
    EXPECT_EQ(c->selection_bounds.right, 7);
    EXPECT_EQ(c->selection_mask_present, 0);
    EXPECT_EQ(c->selection_from_friskets, 1);
    // A 3 x 2 rectangle's outline is its boundary: 3 + 2 + 3 + 2 pixels of edge.
    int64_t length = 0;
    for (list_node* n = c->selection_outline.next; n != &c->selection_outline; n = n->next) {
        auto* s = reinterpret_cast<outline_segment*>(n);
        ASSERT_TRUE(s->x1 == s->x2 || s->y1 == s->y2);
        length += std::abs(s->x2 - s->x1) + std::abs(s->y2 - s->y1);
    }
    EXPECT_EQ(length, int64_t{10} << 16);
}

} // namespace
