// The mosaic's polygon kit: subtraction checked against sampled points (what A covers outside B), the
// crossing nodes of shared edges, inset and loop removal, twice-the-area, orientation, the point test,
// bounds, scale and translate, and damaged or degenerate outlines refused without harm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_polygon_geometry.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/engine_test_setup.h"
#include "support/mosaic_tiles.h"
#include "support/numbered_messages.h"

using namespace mosaictest;

namespace {

// One pixel in 16.16 fixed point, so 5 * kPixel is the coordinate 5.0 and kPixel / 2 is half a
// pixel.
constexpr Fixed kPixel = 65536;

// Fixture shared by the tests here. The outlines come from the tile store, so both the scratch
// library and the store must be ready before a test body makes its first polygon.
class TilePolygonKit : public ::testing::Test {
  protected:
    void SetUp() override {
        // The flag is static, so the library is started once per process and not once per test. It
        // is set only after the start has succeeded: a failed start leaves SetUp early, and the
        // next test tries again.
        static bool library = false;
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("tilepolygons"));
            library = true;
        }
        ASSERT_NO_FATAL_FAILURE(ensure_store());
    }
};

// Walks the ring without unlinking anything, so the pieces still belong to the ring and the
// pointers returned go stale once free_pieces has run. The cast relies on the links standing at
// the start of tile_polygon. An empty ring gives an empty vector.
std::vector<tile_polygon*> pieces_of(list_node* out) {
    std::vector<tile_polygon*> v;
    for (list_node* n = out->next; n != out; n = n->next)
        v.push_back(reinterpret_cast<tile_polygon*>(n));
    return v;
}

void free_pieces(list_node* out) {
    // The head is read afresh on each pass and the piece is unlinked before it is freed, so the
    // ring never points at released memory. The head itself is the caller's and is left empty.
    while (!list_is_empty(out)) {
        list_node* n = out->next;
        list_remove(n);
        free_tile_polygon(reinterpret_cast<tile_polygon*>(n));
    }
}

// Twice the signed area in square pixels, summed independently of the kit.
double signed_twice_area(const tile_polygon* p) {
    const std::vector<LongPoint> c = corners_of(p);
    double s = 0;
    // Shoelace sum over the corners, where the modulus joins the last corner to the first. A
    // product of two 16.16 numbers carries 32 fraction bits, hence the two divisions by 65536. For
    // (0,0), (0,10), (10,10), (10,0) the terms are 0, -100, -100 and 0; negated, that is +200, so
    // orientation 1 comes out positive and orientation 0 negative.
    for (size_t i = 0; i < c.size(); ++i) {
        const LongPoint a = c[i], b = c[(i + 1) % c.size()];
        s += (double(a.h) * b.v - double(b.h) * a.v) / 65536.0 / 65536.0;
    }
    return -s; // the kit's sign: y grows downward
}

// Compares corner by corner from the first one, so the same shape listed from another starting
// corner or in the other direction counts as different.
bool same_corners(const tile_polygon* a, const tile_polygon* b) {
    if (a->count != b->count) return false;
    const LongPoint* p = tile_polygon_points(a);
    const LongPoint* q = tile_polygon_points(b);
    // The index runs up to and including count because a record stores a closing copy of its first
    // corner after the last one; a stale closing point makes the outlines differ.
    for (int i = 0; i <= a->count; ++i)
        if (p[i].h != q[i].h || p[i].v != q[i].v) return false;
    return true;
}

// Two non-adjacent edges of the outline crossing properly (touching ends do not count).
bool crosses_itself(const tile_polygon* p) {
    const std::vector<LongPoint> c = corners_of(p);
    const size_t n = c.size();
    // Tells on which side of the line from o to a the point b lies, as -1, 0 or 1. Two ends on
    // strictly opposite sides multiply to -1, while an end on the line gives 0, which is how
    // touching ends are left out below.
    auto side = [](LongPoint o, LongPoint a, LongPoint b) {
        const double v = double(a.h - o.h) * double(b.v - o.v) - double(a.v - o.v) * double(b.h - o.h);
        return (v > 0) - (v < 0);
    };
    // Tries the pairs of edges once each. Starting at i + 2 skips the next edge, which shares a
    // corner with edge i.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The first and the last edge are neighbours too, through the closing corner, although
            // their numbers lie far apart.
            if (i == 0 && j == n - 1) continue;
            const LongPoint a = c[i], b = c[(i + 1) % n], d = c[j], e = c[(j + 1) % n];
            if (side(a, b, d) * side(a, b, e) < 0 && side(d, e, a) * side(d, e, b) < 0) return true;
        }
    return false;
}

using pixel_corner = pixel_point;

// Takes corners in pixels as a braced list, which lets the tables below hold their shapes inline.
// The caller frees the polygon.
tile_polygon* outline(std::initializer_list<pixel_corner> corners) {
    return pixel_polygon(std::vector<pixel_corner>(corners));
}

// Goes from the top left corner down the left side. Tests that compare corners one by one rely on
// this starting point as well as on the direction.
tile_polygon* rect(double l, double t, double r, double b) {
    return outline({{l, t}, {l, b}, {r, b}, {r, t}}); // orientation 1
}

// ----- Subtraction -----

struct subtraction_case {
    // One subtraction A minus B with its expected outcome. The number of pieces counts outlines,
    // so a hole adds one of its own.
    const char* name;
    // Copying a case copies only the handles of these lists, not the corners they refer to. The
    // corners live as long as the table does, so the table needs static storage for the parameters
    // made from it to stay valid.
    std::initializer_list<pixel_corner> a, b;
    size_t pieces;
    int crossed; // 0, 1, or -1 where touching outlines may report either
};

// The test orients both outlines before subtracting, so a row may list its corners in either
// direction. In "bar across a U's arms" the bar from y = 4 to 6 leaves two arm tips above it and
// the base with two stubs below, hence 3 pieces; in "arms of a U cut" the bar removes the tips
// altogether, and the one joined piece is left.
const subtraction_case kSubtractions[] = {
    {"disjoint", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{20, 0}, {20, 10}, {30, 10}, {30, 0}}, 1, 0},
    {"B inside A is a hole",
     {{0, 0}, {0, 20}, {20, 20}, {20, 0}},
     {{5, 5}, {5, 10}, {10, 10}, {10, 5}},
     2,
     0},
    {"A inside B is gone", {{5, 5}, {5, 10}, {10, 10}, {10, 5}}, {{0, 0}, {0, 20}, {20, 20}, {20, 0}}, 0, 0},
    {"corner cut", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{5, 5}, {5, 15}, {15, 15}, {15, 5}}, 1, 1},
    {"bar splits A", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{-2, 4}, {-2, 6}, {12, 6}, {12, 4}}, 2, 1},
    {"notch", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{4, -2}, {4, 5}, {6, 5}, {6, -2}}, 1, 1},
    {"shared edge only", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{10, 0}, {10, 10}, {20, 10}, {20, 0}}, 1, -1},
    {"shared part of an edge",
     {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
     {{10, 5}, {10, 15}, {20, 15}, {20, 5}},
     1,
     -1},
    {"shared edge, B longer",
     {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
     {{10, -5}, {10, 15}, {20, 15}, {20, -5}},
     1,
     -1},
    {"B a strip along three edges",
     {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
     {{5, 0}, {5, 10}, {10, 10}, {10, 0}},
     1,
     1},
    {"B in a corner from inside",
     {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
     {{5, 5}, {5, 10}, {10, 10}, {10, 5}},
     1,
     1},
    {"B across the whole width",
     {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
     {{0, 4}, {0, 6}, {10, 6}, {10, 4}},
     2,
     1},
    {"collinear top and bottom",
     {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
     {{5, 0}, {5, 10}, {15, 10}, {15, 0}},
     1,
     1},
    {"collinear part of one edge",
     {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
     {{3, 10}, {3, 14}, {7, 14}, {7, 10}},
     1,
     -1},
    {"collinear inside part", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{3, 6}, {3, 10}, {7, 10}, {7, 6}}, 1, 1},
    {"same outline", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 0, -1},
    {"tip touches from outside", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{5, 0}, {2, -5}, {8, -5}}, 1, -1},
    {"corners touch", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{10, 10}, {10, 20}, {20, 20}, {20, 10}}, 1, -1},
    {"vertex of B on A's edge", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{5, 0}, {12, 5}, {12, -5}}, 1, 1},
    {"diamond over a corner",
     {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
     {{10, 7}, {7, 10}, {10, 13}, {13, 10}},
     1,
     1},
    {"spike of B enters", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{-5, 4}, {-5, 6}, {8, 5}}, 1, 1},
    {"spike of A cut through", {{0, 0}, {0, 2}, {30, 1}}, {{10, -5}, {10, 10}, {12, 10}, {12, -5}}, 2, 1},
    {"spike tip cut off", {{0, 0}, {0, 2}, {30, 1}}, {{25, -5}, {25, 10}, {35, 10}, {35, -5}}, 1, 1},
    {"arms of a U cut",
     {{0, 0}, {0, 12}, {10, 12}, {10, 0}, {7, 0}, {7, 10}, {3, 10}, {3, 0}},
     {{-1, -1}, {-1, 2}, {11, 2}, {11, -1}},
     1,
     1},
    {"bar across a U's arms",
     {{0, 0}, {0, 12}, {10, 12}, {10, 0}, {7, 0}, {7, 10}, {3, 10}, {3, 0}},
     {{-1, 4}, {-1, 6}, {11, 6}, {11, 4}},
     3,
     1},
    {"slanted overlap",
     {{0, 0}, {1, 9}, {11, 7}, {9, -1}},
     {{5.5, 3.25}, {4.5, 14}, {16, 13}, {14, 2}},
     1,
     1},
};

class Subtraction : public TilePolygonKit, public ::testing::WithParamInterface<subtraction_case> {};

// Every sample point is in a piece an odd number of times exactly where it is in A and not in B; the
// pieces are oriented 0 and B is given back as it was.
TEST_P(Subtraction, PiecesCoverWhatACoversOutsideB) {
    const subtraction_case& k = GetParam();
    tile_polygon* a = outline(k.a);
    tile_polygon* b = outline(k.b);
    ASSERT_TRUE(a && b);
    // Both outlines must wind the same way, here as 1, before they are subtracted. B's copy is
    // taken after this step, since orienting may reverse the corners and the later comparison
    // would then fail for the wrong reason.
    orient_polygon(a, 1);
    orient_polygon(b, 1);
    tile_polygon* b_before = copy_polygon(b);
    list_node out{};
    bool crossed = false;
    ASSERT_EQ(subtract_polygon(a, b, &out, &crossed), 1);
    EXPECT_TRUE(same_corners(b, b_before));
    const std::vector<tile_polygon*> pieces = pieces_of(&out);
    EXPECT_EQ(pieces.size(), k.pieces);
    if (k.crossed >= 0) {
        EXPECT_EQ(crossed, k.crossed == 1);
    }
    for (const tile_polygon* p : pieces) {
        // A hole winds like the other pieces, so its direction does not tell it from a solid
        // piece. That is why the sampling below counts how often a point is enclosed.
        EXPECT_LT(signed_twice_area(p), 0.0) << "oriented 0";
        // The stored bounds are set against bounds worked out anew from the corners. The work is
        // done on a copy, because updating the piece itself would overwrite the very values under
        // test.
        LongRect bounds = p->bounds;
        tile_polygon* again = copy_polygon(p);
        update_polygon_bounds(again);
        EXPECT_EQ(bounds.left, again->bounds.left);
        EXPECT_EQ(bounds.bottom, again->bounds.bottom);
        free_tile_polygon(again);
    }
    int wrong = 0;
    // The grid reaches past the extreme coordinates of the table, -5 and 35. With these starts and
    // steps y comes to a whole pixel only near 12 and x only near 22, so edges lying on whole
    // pixels are seldom sampled exactly and the rule for points on an edge hardly matters.
    for (double y = -6.13; y < 21; y += 0.37)
        for (double x = -6.29; x < 36; x += 0.41) {
            const LongPoint pt{static_cast<int32_t>(x * kPixel), static_cast<int32_t>(y * kPixel)};
            bool in = false;
            // Each piece holding the point flips the answer, so a hole takes away what its
            // surroundings gave. For "B inside A is a hole" a point near (7,7) is in the 20 by 20
            // piece and in the hole: true, then false, as wanted.
            for (const tile_polygon* p : pieces)
                in = in != point_in_polygon(pt, p);
            const bool want = point_in_polygon(pt, a) && !point_in_polygon(pt, b);
            // All mismatches are counted, but only the first three are reported one by one, so a
            // badly wrong result does not flood the log with thousands of points.
            if (in != want && ++wrong <= 3) ADD_FAILURE() << "at " << x << "," << y << " want " << want;
        }
    EXPECT_EQ(wrong, 0);
    free_pieces(&out);
    free_tile_polygon(a);
    free_tile_polygon(b);
    free_tile_polygon(b_before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Subtraction, ::testing::ValuesIn(kSubtractions),
                         [](const ::testing::TestParamInfo<subtraction_case>& i) {
                             std::string s;
                             // Test names may hold only letters, digits and underscores, so other
                             // characters become underscores: "vertex of B on A's edge" turns into
                             // vertex_of_B_on_A_s_edge. Names must stay distinct after this
                             // change. The cast is needed because isalnum is undefined for
                             // negative char values.
                             for (const char* c = i.param.name; *c; ++c)
                                 s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return s;
                         });

TEST_F(TilePolygonKit, UncrossedOutlinesGiveAOrAAndItsHole) {
    tile_polygon* a = rect(0, 0, 20, 20);
    tile_polygon* b = rect(5, 5, 10, 10);
    list_node out{};
    // Starts as true, so the check below passes only if the call clears it.
    bool crossed = true;
    ASSERT_EQ(subtract_polygon(a, b, &out, &crossed), 1);
    const std::vector<tile_polygon*> pieces = pieces_of(&out);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(crossed);
    // The pieces come in a fixed order, the outer outline first and the hole second. Twice 20 x 20
    // is 800 and twice 5 x 5 is 50; polygon_area carries no sign, so the hole's area is positive
    // too.
    EXPECT_EQ(polygon_area(pieces[0]), 800 * kPixel);
    EXPECT_EQ(polygon_area(pieces[1]), 50 * kPixel);
    EXPECT_EQ(pieces[0]->bounds.right, 20 * kPixel);
    EXPECT_EQ(pieces[1]->bounds.left, 5 * kPixel);
    free_pieces(&out);
    free_tile_polygon(a);
    free_tile_polygon(b);
}

// Degenerate outlines enclose nothing: an A of fewer than 3 corners leaves nothing, such a B takes
// nothing away; a damaged negative count is read as none.
TEST_F(TilePolygonKit, DegenerateOutlinesSubtractAsEmpty) {
    tile_polygon* square = rect(0, 0, 10, 10);
    tile_polygon* line = outline({{-5, 5}, {15, 5}});
    tile_polygon* none = new_tile_polygon(0);
    tile_polygon* damaged = rect(2, 2, 4, 4);
    ASSERT_TRUE(square && line && none && damaged);
    // The record is made with room for 4 corners and only its count is spoiled. The true count is
    // put back before the record is freed.
    damaged->count = -7;
    struct row {
        const char* name;
        tile_polygon *a, *b;
        size_t pieces;
    };
    for (const row& r :
         {row{"line minus square", line, square, 0}, row{"square minus line", square, line, 1},
          row{"none minus square", none, square, 0}, row{"square minus none", square, none, 1},
          row{"damaged minus square", damaged, square, 0}, row{"square minus damaged", square, damaged, 1}}) {
        list_node out{};
        bool crossed = true;
        EXPECT_EQ(subtract_polygon(r.a, r.b, &out, &crossed), 1) << r.name;
        EXPECT_FALSE(crossed) << r.name;
        EXPECT_EQ(pieces_of(&out).size(), r.pieces) << r.name;
        // One piece is expected just where the square is A, and it must come through whole: twice
        // 10 x 10 is 200.
        if (r.pieces == 1) {
            EXPECT_EQ(polygon_area(pieces_of(&out)[0]), 200 * kPixel) << r.name;
        }
        free_pieces(&out);
    }
    damaged->count = 4;
    for (tile_polygon* p : {square, line, none, damaged})
        free_tile_polygon(p);
}

// Memory refused at any step: message 11, 0, nothing crossed, B as it was; the pieces made so far are
// the caller's. Given room, the same subtraction succeeds.
TEST_F(TilePolygonKit, SubtractionWithoutMemoryFailsCleanly) {
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/tile_polygon_messages.rsr";
    tile_polygon* a = rect(0, 0, 10, 10);
    tile_polygon* b = rect(-2, 4, 12, 6);
    tile_polygon* b_before = copy_polygon(b);
    ASSERT_TRUE(a && b && b_before);
    int refused = 0;
    // Each round lets the refusal come one allocation later, so the failure moves through the
    // steps of the subtraction until n is larger than the number of allocations it makes. That
    // round succeeds and ends the loop.
    for (int32_t n = 1; n < 60; ++n) {
        SCOPED_TRACE(n);
        list_node out{};
        // Both values are ones the call has to replace: a failing subtraction must clear crossed
        // itself, and -1 is neither of its results.
        bool crossed = true;
        int result = -1;
        const int shown = numbered_messages::shown_by(strings, [&] {
            set_memory_fail_countdown(n);
            result = subtract_polygon(a, b, &out, &crossed);
            // Switched off inside the lambda, so that a countdown not yet used up cannot refuse
            // memory to the message capture, to the checks or to the next round.
            set_memory_fail_countdown(0);
        });
        EXPECT_TRUE(same_corners(b, b_before));
        // Done before the result is looked at, because a failed call may leave finished pieces in
        // the ring just as a successful one does.
        free_pieces(&out);
        if (result == 1) {
            EXPECT_EQ(shown, 0);
            EXPECT_TRUE(crossed);
            break;
        }
        ++refused;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(shown, message_out_of_memory);
        EXPECT_FALSE(crossed);
    }
    // The bar's edges at y = 4 and y = 6 each cut the square's left and right sides, which makes
    // the four crossings.
    EXPECT_GE(refused, 4) << "four crossing nodes at least";
    for (tile_polygon* p : {a, b, b_before})
        free_tile_polygon(p);
}

// An outline growing past its first 20 corners is carried over into larger records.
TEST_F(TilePolygonKit, ALongCutOutlineGrowsItsRecord) {
    // A comb of 30 teeth along the top, cut by a bar through the teeth: one piece with many corners.
    std::vector<LongPoint> c;
    // Tooth i goes down from y = 0 to 10 between x = 2i and 2i + 1, with a gap of one pixel before
    // the next. With the three corners of the back added below, the comb has 4 x 30 + 3 = 123
    // corners.
    for (int i = 0; i < 30; ++i) {
        c.push_back(LongPoint{(2 * i) * kPixel, 0});
        c.push_back(LongPoint{(2 * i) * kPixel, 10 * kPixel});
        c.push_back(LongPoint{(2 * i + 1) * kPixel, 10 * kPixel});
        c.push_back(LongPoint{(2 * i + 1) * kPixel, 0});
    }
    c.push_back(LongPoint{60 * kPixel, 0});
    c.push_back(LongPoint{60 * kPixel, -5 * kPixel});
    c.push_back(LongPoint{0, -5 * kPixel});
    tile_polygon* comb = new_tile_polygon(static_cast<int16_t>(c.size()));
    ASSERT_NE(comb, nullptr);
    for (size_t i = 0; i < c.size(); ++i)
        tile_polygon_points(comb)[i] = c[i];
    // The corners were written straight into the record, so the closing copy and then the bounds
    // have to be brought up to date by hand before the kit uses the outline.
    tile_polygon_points(comb)[c.size()] = c[0];
    update_polygon_bounds(comb);
    orient_polygon(comb, 1);
    tile_polygon* bar = rect(-1, 4, 61, 6);
    list_node out{};
    bool crossed = false;
    ASSERT_EQ(subtract_polygon(comb, bar, &out, &crossed), 1);
    EXPECT_TRUE(crossed);
    const std::vector<tile_polygon*> pieces = pieces_of(&out);
    ASSERT_EQ(pieces.size(), 31u); // the back with the teeth's roots, and every tooth's tip
    int most = 0;
    for (const tile_polygon* p : pieces)
        most = std::max<int>(most, p->count);
    // The back keeps its 3 corners, and each tooth adds two at y = 0 and two where the bar cuts it
    // at y = 4: 123 in all. A tip has only 4, so the largest count belongs to the back.
    EXPECT_EQ(most, 3 + 4 * 30);
    free_pieces(&out);
    free_tile_polygon(comb);
    free_tile_polygon(bar);
}

// ----- Crossing nodes -----

struct node_seen {
    // A plain copy of the fields a test compares, taken from nodes on the chosen pair of edges.
    // Alpha is the place along the edge as a 16.16 fraction: 0x8000 is half-way.
    int16_t edge;
    Fixed alpha, x, y;
    int16_t kind;
};

// Edge 0 of A runs (0,0) to (10,0). Along the same way, B's edge from (5,0) gives one kind-2 pair at
// (5,0); the opposite way, from (5,0) back to (-5,0), the outlines touch at both ends of the shared
// stretch: kind 3 on one side, a direction node (the turn at the other's start) on the other.
TEST_F(TilePolygonKit, EdgesOnOneLineGiveSharedOrTouchingNodes) {
    tile_polygon* a = outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct expected {
        Fixed alpha;
        Fixed x;
        int16_t kind;
    };
    struct row {
        const char* name;
        std::initializer_list<pixel_corner> b;
        std::vector<expected> on_a, on_b;
    };
    // In the second row B runs from x = 5 to -5. The end at x = 0 is A's start, alpha 0, but
    // half-way along B, 0x8000; at x = 5 it is the other way round. At either end the outline
    // whose edge starts there has the touching node, and its twin on the other outline is
    // crossing_in.
    const row rows[] = {
        {"same way",
         {{5, 0}, {15, 0}, {15, -10}, {5, -10}},
         {{0x8000, 5 * kPixel, collinear_start}},
         {{0, 5 * kPixel, collinear_start}}},
        {"opposite ways",
         {{5, 0}, {-5, 0}, {-5, -10}, {5, -10}},
         {{0, 0, touching_point}, {0x8000, 5 * kPixel, crossing_in}},
         {{0, 5 * kPixel, touching_point}, {0x8000, 0, crossing_in}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tile_polygon* b = outline(r.b);
        list_node la{}, lb{};
        bool found = false;
        ASSERT_TRUE(find_polygon_crossings(a, b, &la, &lb, &found));
        EXPECT_TRUE(found);
        // Only the pairs of the two collinear edges (A's and B's edge 0) are looked at.
        std::vector<node_seen> on_a;
        for (list_node* n = la.next; n != &la; n = n->next) {
            const auto* i = reinterpret_cast<const intersection_node*>(n);
            // The neighbouring edges of B also end on A's line and may add nodes of their own, so
            // a node counts only if both it and its twin lie on edge 0.
            if (i->edge != 0 || i->twin->edge != 0) continue;
            on_a.push_back(node_seen{i->edge, i->alpha, i->x, i->y, i->kind});
            // A crossing is a pair of nodes, one in each ring, that point at each other. Each
            // names its own outline as owner, so the two rings can be followed into one another.
            EXPECT_EQ(i->twin->twin, i);
            EXPECT_EQ(i->owner, a);
            EXPECT_EQ(i->twin->owner, b);
        }
        ASSERT_EQ(on_a.size(), r.on_a.size());
        for (size_t k = 0; k < on_a.size(); ++k) {
            EXPECT_EQ(on_a[k].alpha, r.on_a[k].alpha) << k;
            EXPECT_EQ(on_a[k].x, r.on_a[k].x) << k;
            EXPECT_EQ(on_a[k].y, 0) << k;
            EXPECT_EQ(on_a[k].kind, r.on_a[k].kind) << k;
        }
        // B's nodes follow B: sorted by edge and alpha there.
        std::vector<node_seen> b_list;
        for (list_node* n = lb.next; n != &lb; n = n->next) {
            const auto* i = reinterpret_cast<const intersection_node*>(n);
            if (i->edge == 0 && i->twin->edge == 0)
                b_list.push_back(node_seen{i->edge, i->alpha, i->x, i->y, i->kind});
        }
        ASSERT_EQ(b_list.size(), r.on_b.size());
        for (size_t k = 0; k < b_list.size(); ++k) {
            EXPECT_EQ(b_list[k].alpha, r.on_b[k].alpha) << k;
            EXPECT_EQ(b_list[k].x, r.on_b[k].x) << k;
            EXPECT_EQ(b_list[k].kind, r.on_b[k].kind) << k;
        }
        // The nodes refer to a and b as their owners, so they are freed before the outlines.
        free_node_list(&la);
        free_node_list(&lb);
        EXPECT_TRUE(list_is_empty(&la));
        free_tile_polygon(b);
    }
    free_tile_polygon(a);
}

// B's corner (5,0) lies on A's top edge and B goes on into A: the edge ending there does not report the
// crossing, the edge starting there does, once.
TEST_F(TilePolygonKit, ACrossingAtACornerOfBIsFoundOnce) {
    tile_polygon* a = outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    tile_polygon* b = outline({{12, -5}, {5, 0}, {12, 5}});
    list_node la{}, lb{};
    bool found = false;
    ASSERT_TRUE(find_polygon_crossings(a, b, &la, &lb, &found));
    int at_corner = 0;
    for (list_node* n = la.next; n != &la; n = n->next) {
        const auto* i = reinterpret_cast<const intersection_node*>(n);
        if (i->x == 5 * kPixel && i->y == 0) {
            ++at_corner;
            // Edge 1 of B starts at (5,0), so the crossing sits at alpha 0 of that edge. Had edge
            // 0 reported it as well, the same place would have appeared a second time.
            EXPECT_EQ(i->twin->edge, 1);
            EXPECT_EQ(i->twin->alpha, 0);
        }
    }
    EXPECT_EQ(at_corner, 1);
    // B's edge from (5,0) to (12,5) reaches x = 10 at y = 25/7, about 3.57, which is the second
    // crossing. Edge 0 stays above A apart from its end, and edge 2 runs at x = 12, outside A.
    EXPECT_EQ(list_count(&la), 2u); // and where B leaves through A's right edge
    EXPECT_EQ(list_count(&lb), 2u);
    free_node_list(&la);
    free_node_list(&lb);
    free_tile_polygon(a);
    free_tile_polygon(b);
}

// ----- Inset and loops -----

TEST_F(TilePolygonKit, InsetSquaresAreMitredAndSpikesBevelled) {
    struct row {
        const char* name;
        std::initializer_list<pixel_corner> corners;
        // The direction decides what a positive distance does: with orientation 1 the outline
        // shrinks, with 0 it grows.
        int orientation;
        double d;
        int16_t count;
        // A negative value means that the area is not checked.
        double twice_area; // of the result
    };
    // The 10 by 10 square moved inward by 2 is 6 by 6, twice the area 72; moved outward it is 14
    // by 14, twice the area 392. The spike has five corners, and the bevel at its tip turns one
    // into two, hence 6.
    const row rows[] = {
        {"square inward", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1, 2, 4, 72},
        {"square outward", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 0, 2, 4, 392},
        {"square by nothing", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1, 0, 4, 200},
        {"a repeated corner is dropped", {{0, 0}, {0, 10}, {10, 10}, {10, 10}, {10, 0}}, 1, 2, 4, 72},
        {"spike outward is bevelled", {{0, 0}, {4, 0}, {4, 4}, {2, 20}, {0, 4}}, 0, 1, 6, -1},
        {"straight run keeps its corner", {{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 0}}, 1, 2, 5, 72},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tile_polygon* p = outline(r.corners);
        orient_polygon(p, r.orientation);
        // inset_polygon drops close corners from the outline passed in, so p may be changed by the
        // call and each row builds its own.
        tile_polygon* q = inset_polygon(p, static_cast<Fixed>(std::lround(r.d * kPixel)));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->count, r.count);
        EXPECT_FALSE(crosses_itself(q));
        if (r.twice_area >= 0) {
            EXPECT_NEAR(std::fabs(signed_twice_area(q)), r.twice_area, 1e-3);
        }
        free_tile_polygon(q);
        free_tile_polygon(p);
    }
}

TEST_F(TilePolygonKit, AnInwardSquareHasItsCornersExactly) {
    tile_polygon* p = rect(0, 0, 10, 10);
    tile_polygon* q = inset_polygon(p, 2 * kPixel);
    ASSERT_NE(q, nullptr);
    const std::vector<LongPoint> c = corners_of(q);
    ASSERT_EQ(c.size(), 4u);
    // Each corner moves 2 pixels along both axes, so (0,0) becomes (2,2). The order and the
    // starting corner are those of the source.
    const LongPoint want[] = {{2 * kPixel, 2 * kPixel},
                              {2 * kPixel, 8 * kPixel},
                              {8 * kPixel, 8 * kPixel},
                              {8 * kPixel, 2 * kPixel}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[i].h, want[i].h) << i;
        EXPECT_EQ(c[i].v, want[i].v) << i;
    }
    EXPECT_EQ(q->bounds.left, 2 * kPixel);
    EXPECT_EQ(q->bounds.bottom, 8 * kPixel);
    free_tile_polygon(q);
    free_tile_polygon(p);
}

// The tip of a spike grown outward by d gets two corners d x sqrt 2 from it.
TEST_F(TilePolygonKit, ASpikeTipGetsABevelOfTwoCorners) {
    tile_polygon* p = outline({{0, 0}, {4, 0}, {4, 4}, {2, 20}, {0, 4}});
    orient_polygon(p, 0);
    tile_polygon* q = inset_polygon(p, kPixel);
    ASSERT_NE(q, nullptr);
    int near_tip = 0;
    for (LongPoint c : corners_of(q)) {
        const double dist = std::hypot(c.h / 65536.0 - 2, c.v / 65536.0 - 20);
        // The next corners of the source are 16 pixels above the tip, so this radius picks out the
        // bevel alone. A mitre would not be found here: the tip's half angle has tangent 2/16, and
        // a mitre at distance 1 would reach about 8 pixels. A bevel corner lies 1 along its edge
        // and 1 out from it, hence the square root of 2.
        if (dist < 3) {
            ++near_tip;
            EXPECT_NEAR(dist, std::sqrt(2.0), 1e-3);
        }
    }
    EXPECT_EQ(near_tip, 2);
    free_tile_polygon(q);
    free_tile_polygon(p);
}

// A notch narrower than twice the distance fills when grown: the offset notch edges cross and the
// loop they make is cut out, leaving an outline that does not cross itself.
TEST_F(TilePolygonKit, GrowingFillsANarrowNotchWithoutLoops) {
    // The notch between x = 4 and 6 is 2 wide. Grown by 2, its walls move to x = 6 and x = 4 and
    // so pass each other.
    tile_polygon* p = outline({{0, 0}, {4, 0}, {4, 6}, {6, 6}, {6, 0}, {10, 0}, {10, 10}, {0, 10}});
    orient_polygon(p, 0);
    tile_polygon* q = inset_polygon(p, 2 * kPixel);
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(crosses_itself(q));
    // (5,3) lay in the open notch and must now be covered, and (-1,5) is within the 2 pixels added
    // on the left. (5,-3) is 3 above the old top, beyond the growth, and must stay outside.
    EXPECT_TRUE(point_in_polygon(LongPoint{5 * kPixel, 3 * kPixel}, q));
    EXPECT_TRUE(point_in_polygon(LongPoint{-1 * kPixel, 5 * kPixel}, q));
    EXPECT_FALSE(point_in_polygon(LongPoint{5 * kPixel, -3 * kPixel}, q));
    free_tile_polygon(q);
    free_tile_polygon(p);
}

// A tile cut by its neighbour's reserved outline keeps a thin arm; grown by the grout width, the lobe
// that forms where the arm meets the body lies inside the tile's bounds and winds as the outline does.
// The grown outline survives, not the lobe.
TEST_F(TilePolygonKit, GrowingACutTileKeepsTheGrownOutline) {
    tile_polygon* piece = outline({{27.071, 3.614},
                                   {27.001, 3.524},
                                   {17.972, 2.559},
                                   {18.100, 1.400},
                                   {40.300, 2.200},
                                   {38.700, 22.900},
                                   {24.620, 20.209}});
    ASSERT_NE(piece, nullptr);
    orient_polygon(piece, 0);
    // Kept aside before the call, because inset_polygon may change the outline it is given.
    const LongRect before = piece->bounds;
    tile_polygon* grown = inset_polygon(piece, 2 * kPixel);
    ASSERT_NE(grown, nullptr);
    EXPECT_FALSE(crosses_itself(grown));
    // The growth is 2 pixels and the test asks for at least 1 on each side. A lobe inside the old
    // bounds would fail these four checks even though it does not cross itself.
    EXPECT_LE(grown->bounds.left, before.left - kPixel);
    EXPECT_GE(grown->bounds.right, before.right + kPixel);
    EXPECT_LE(grown->bounds.top, before.top - kPixel);
    EXPECT_GE(grown->bounds.bottom, before.bottom + kPixel);
    // (35,10) and (30,18) lie in the body of the piece. (41,5) is outside it, since its right side
    // is at about x = 40.1 there, but within the 2 pixels of growth.
    for (pixel_corner in : {pixel_corner{35, 10}, pixel_corner{30, 18}, pixel_corner{41, 5}})
        EXPECT_TRUE(point_in_polygon(
            LongPoint{static_cast<int32_t>(in.x * kPixel), static_cast<int32_t>(in.y * kPixel)}, grown))
            << in.x << "," << in.y;
    free_tile_polygon(grown);
    free_tile_polygon(piece);
}

TEST_F(TilePolygonKit, LoopRemovalKeepsOnePartOfABowTie) {
    struct row {
        const char* name;
        LongRect bounds;
        std::vector<LongPoint> kept;
        Fixed right;
    };
    // The diagonals, edge 0 and edge 2, cross at (5,5). The loop is the right half, from this
    // point through corners 1 and 2, and the rest is the left half.
    const LongPoint x{5 * kPixel, 5 * kPixel};
    const row rows[] = {
        // Both halves inside and of one length: the loop (after edge 0) wins.
        {"within",
         {0, 0, 10 * kPixel, 10 * kPixel},
         {x, {10 * kPixel, 10 * kPixel}, {10 * kPixel, 0}},
         10 * kPixel},
        // Bounds holding only the left half: the loop is outside them, the rest survives.
        {"left bounds", {0, 0, 5 * kPixel, 10 * kPixel}, {{0, 0}, x, {0, 10 * kPixel}}, 5 * kPixel},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tile_polygon* bow = outline({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
        // The bounds decide which half may survive. Only the outline returned is freed below; bow
        // is not used again after this call.
        tile_polygon* kept = remove_outline_loops(bow, &r.bounds);
        ASSERT_NE(kept, nullptr);
        const std::vector<LongPoint> c = corners_of(kept);
        ASSERT_EQ(c.size(), r.kept.size());
        for (size_t i = 0; i < c.size(); ++i) {
            EXPECT_EQ(c[i].h, r.kept[i].h) << i;
            EXPECT_EQ(c[i].v, r.kept[i].v) << i;
        }
        EXPECT_EQ(kept->bounds.right, r.right);
        free_tile_polygon(kept);
    }
}

TEST_F(TilePolygonKit, DegenerateInsetsGiveNothing) {
    // The sides are 0.001 pixel, about 65 units, well under the 256 units that count as close, so
    // no corner is left to inset. The count of 0 checked below shows that the input itself is
    // emptied.
    tile_polygon* tiny = outline({{1, 1}, {1.001, 1}, {1.001, 1.001}, {1, 1.001}});
    tile_polygon* line = outline({{0, 0}, {10, 0}});
    tile_polygon* none = new_tile_polygon(0);
    ASSERT_TRUE(tiny && line && none);
    EXPECT_EQ(inset_polygon(tiny, kPixel), nullptr);
    EXPECT_EQ(tiny->count, 0) << "every corner within 1/256 pixel of the next";
    EXPECT_EQ(inset_polygon(line, kPixel), nullptr);
    EXPECT_EQ(inset_polygon(none, kPixel), nullptr);
    EXPECT_EQ(inset_polygon(nullptr, kPixel), nullptr);
    for (tile_polygon* p : {tiny, line, none})
        free_tile_polygon(p);
}

TEST_F(TilePolygonKit, CloseVerticesWithin256UnitsGo) {
    tile_polygon* p =
        fixed_polygon({{0, 0}, {256, 256}, {10 * kPixel, 0}, {10 * kPixel, 257}, {0, 10 * kPixel}});
    ASSERT_NE(p, nullptr);
    // The limit is inclusive: a step of 256 in both directions counts as close, while 257 from
    // (10,0) to the next corner does not. The earlier corner of a close pair is the one that goes,
    // so here the outline gets a new first corner.
    drop_close_vertices(p);
    const std::vector<LongPoint> c = corners_of(p);
    ASSERT_EQ(c.size(), 4u); // (0,0) goes: (256,256) follows within 256 in x and y
    EXPECT_EQ(c[0].h, 256);
    EXPECT_EQ(c[1].h, 10 * kPixel);
    EXPECT_EQ(c[1].v, 0);
    EXPECT_EQ(c[2].v, 257);
    EXPECT_EQ(tile_polygon_points(p)[4].h, 256) << "closing point copied again";
    free_tile_polygon(p);
}

// ----- Area, orientation, point test, bounds, scale, translate -----

TEST_F(TilePolygonKit, AreaIsTwiceTheAreaInSixteenSixteen) {
    struct row {
        const char* name;
        std::initializer_list<pixel_corner> corners;
        Fixed twice;
    };
    // A signed 16.16 number stays below 32768, so twice 128 x 128, exactly 32768, is already too
    // large and gives the limit 0x7FFF0000 instead of wrapping round. Twice 100 x 100 is 20000 and
    // fits. The direction of the corners makes no difference.
    const row rows[] = {
        {"2 by 2 square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 8 * kPixel},
        {"the same reversed", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 8 * kPixel},
        {"right triangle 4 by 3", {{0, 0}, {4, 0}, {0, 3}}, 12 * kPixel},
        {"half pixel square", {{3.5, 3.5}, {4, 3.5}, {4, 4}, {3.5, 4}}, kPixel / 2},
        {"100 by 100 (16.16 sums)", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 20000 * kPixel},
        {"128 by 128 does not fit", {{0, 0}, {128, 0}, {128, 128}, {0, 128}}, 0x7FFF0000},
        {"200 by 1 (floating sums)", {{0, 0}, {200, 0}, {200, 1}, {0, 1}}, 400 * kPixel},
        {"200 by 0.25", {{-100, 7}, {100, 7}, {100, 7.25}, {-100, 7.25}}, 100 * kPixel},
        {"200 by 100 does not fit", {{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 0x7FFF0000},
        {"collinear", {{0, 0}, {5, 5}, {10, 10}}, 0},
        {"two corners", {{0, 0}, {5, 5}}, 0},
    };
    for (const row& r : rows) {
        tile_polygon* p = outline(r.corners);
        EXPECT_EQ(polygon_area(p), r.twice) << r.name;
        free_tile_polygon(p);
    }
    tile_polygon* none = new_tile_polygon(0);
    EXPECT_EQ(polygon_area(none), 0);
    // A damaged count must give 0 rather than lead to a read outside the record. It is put back to
    // 0 before the record is freed.
    none->count = -3;
    EXPECT_EQ(polygon_area(none), 0);
    none->count = 0;
    free_tile_polygon(none);
}

TEST_F(TilePolygonKit, OrientationFollowsTheSignOfTheSum) {
    struct row {
        const char* name;
        std::initializer_list<pixel_corner> corners;
        int has; // orientation as given
    };
    const row rows[] = {
        {"down the left side first", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1},
        {"along the top first", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0},
        {"large (floating sum)", {{0, 0}, {0, 300}, {400, 300}, {400, 0}}, 1},
        {"flat counts as 1", {{0, 0}, {5, 0}, {10, 0}}, 1},
    };
    for (const row& r : rows) {
        // Each shape is asked for both directions: the one it already has must leave its corners
        // untouched, and the other must give just what reverse_polygon gives.
        for (int want : {0, 1}) {
            tile_polygon* p = outline(r.corners);
            tile_polygon* before = copy_polygon(p);
            EXPECT_EQ(orient_polygon(p, want), 1);
            if (want == r.has) {
                EXPECT_TRUE(same_corners(p, before)) << r.name << " " << want;
            } else {
                reverse_polygon(before);
                EXPECT_TRUE(same_corners(p, before)) << r.name << " " << want;
                // A flat outline has no sign to check. It counts as 1, so asking for 0 still
                // reverses it, but its area remains 0.
                if (signed_twice_area(p) != 0) {
                    EXPECT_EQ(signed_twice_area(p) > 0, want == 1) << r.name;
                }
            }
            free_tile_polygon(p);
            free_tile_polygon(before);
        }
    }
}

TEST_F(TilePolygonKit, PointsOnEdgesFollowOneRule) {
    tile_polygon* sq = rect(0, 0, 10, 10);
    tile_polygon* tri = outline({{0, 0}, {10, 10}, {0, 10}});
    tile_polygon* line = outline({{0, 0}, {10, 10}});
    struct row {
        const tile_polygon* p;
        double x, y;
        bool in;
    };
    // For the square, points on the left and bottom sides are inside and points on the right and
    // top sides are outside, so a point on a side shared by two neighbouring rectangles belongs to
    // one of them. Of the three corners tried, only the bottom left one is inside. The triangle's
    // slanted side is on its right, so (5,5) is out and (4.99,5) is in; two corners enclose
    // nothing.
    const row rows[] = {
        {sq, 5, 5, true},      {sq, 0, 5, true},       {sq, 10, 5, false},  {sq, 5, 0, false},
        {sq, 5, 10, true},     {sq, 0, 10, true},      {sq, 10, 10, false}, {sq, 0, 0, false},
        {sq, -0.01, 5, false}, {sq, 9.99, 9.99, true}, {tri, 2, 8, true},   {tri, 8, 2, false},
        {tri, 5, 5, false},    {tri, 4.99, 5, true},   {line, 5, 5, false}, {line, 2, 8, false},
    };
    for (const row& r : rows) {
        const LongPoint pt{static_cast<int32_t>(std::lround(r.x * kPixel)),
                           static_cast<int32_t>(std::lround(r.y * kPixel))};
        EXPECT_EQ(point_in_polygon(pt, r.p), r.in) << r.x << "," << r.y;
    }
    // Far apart corners and points: the products need more than 32 bits.
    tile_polygon* huge = fixed_polygon(
        {{-30000 * kPixel, -30000 * kPixel}, {30000 * kPixel, -29000 * kPixel}, {0, 30000 * kPixel}});
    // 30000 pixels is 1,966,080,000 units and still fits 32 bits, but the 60000 pixels between two
    // such corners do not, so even the differences have to be taken in a wider type.
    EXPECT_TRUE(point_in_polygon(LongPoint{0, 0}, huge));
    EXPECT_FALSE(point_in_polygon(LongPoint{29000 * kPixel, 20000 * kPixel}, huge));
    EXPECT_FALSE(point_in_polygon(LongPoint{0, 0}, nullptr));
    for (tile_polygon* p : {sq, tri, line, huge})
        free_tile_polygon(p);
}

TEST_F(TilePolygonKit, BoundsScaleTranslateAndCopy) {
    tile_polygon* p = outline({{1, 2}, {5, -3}, {4.5, 7}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->bounds.left, kPixel);
    EXPECT_EQ(p->bounds.top, -3 * kPixel);
    EXPECT_EQ(p->bounds.right, 5 * kPixel);
    EXPECT_EQ(p->bounds.bottom, 7 * kPixel);

    // The first corner (1,2) moves to (1.5,0), and the bounds move along with the corners: the
    // bottom goes from 7 to 5.
    translate_polygon(p, kPixel / 2, -2 * kPixel);
    // Taken once and read again after the scaling, which works because both operations change the
    // record in place.
    const LongPoint* c = tile_polygon_points(p);
    EXPECT_EQ(c[0].h, kPixel + kPixel / 2);
    EXPECT_EQ(c[0].v, 0);
    EXPECT_EQ(c[3].h, c[0].h) << "closing point moved too";
    EXPECT_EQ(p->bounds.left, kPixel + kPixel / 2);
    EXPECT_EQ(p->bounds.bottom, 5 * kPixel);

    scale_polygon(p, 2 * kPixel, kPixel / 2);
    // The second corner was (5,-3), became (5.5,-5) when moved and is (11,-2.5) after doubling x
    // and halving y. It is the rightmost and topmost corner, so the bounds show the same numbers.
    EXPECT_EQ(c[1].h, 11 * kPixel);
    EXPECT_EQ(c[1].v, -5 * kPixel / 2);
    EXPECT_EQ(c[3].v, c[0].v);
    EXPECT_EQ(p->bounds.right, 11 * kPixel);
    EXPECT_EQ(p->bounds.top, -5 * kPixel / 2);

    tile_polygon* q = copy_polygon(p);
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(same_corners(p, q));
    EXPECT_EQ(q->bounds.right, p->bounds.right);
    // A copy belongs to no ring until it is put into one.
    EXPECT_EQ(q->next, nullptr);

    tile_polygon* none = new_tile_polygon(0);
    update_polygon_bounds(none);
    // With left greater than right no point can lie between them, so an empty outline cannot be
    // taken for one lying at the origin.
    EXPECT_GT(none->bounds.left, none->bounds.right) << "bounds that hold nothing";
    none->count = -1;
    EXPECT_EQ(copy_polygon(none), nullptr);
    EXPECT_EQ(copy_polygon(nullptr), nullptr);
    none->count = 0;
    for (tile_polygon* x : {p, q, none})
        free_tile_polygon(x);
}

// The largest record the store makes (4091 corners, a circle) goes through every operation.
TEST_F(TilePolygonKit, TheLargestOutlineIsHandled) {
    tile_polygon* circle = new_tile_polygon(kMaxPolygonCorners);
    ASSERT_NE(circle, nullptr);
    LongPoint* c = tile_polygon_points(circle);
    for (int i = 0; i < kMaxPolygonCorners; ++i) {
        // The corners are about 0.06 pixel apart, some 4000 units, well over the 256 at which
        // close corners are dropped, so the later inset really works on the full number of
        // corners.
        const double a = 2 * M_PI * i / kMaxPolygonCorners;
        c[i] = LongPoint{static_cast<int32_t>(std::lround((50 + 40 * std::cos(a)) * kPixel)),
                         static_cast<int32_t>(std::lround((50 + 40 * std::sin(a)) * kPixel))};
    }
    c[kMaxPolygonCorners] = c[0];
    update_polygon_bounds(circle);
    // Twice the area of a circle of radius 40 is about 10053, which still fits 16.16. The
    // tolerance allows for the straight sides and the rounded corners.
    EXPECT_NEAR(polygon_area(circle) / 65536.0, 2 * M_PI * 1600, 2.0);
    EXPECT_TRUE(point_in_polygon(LongPoint{50 * kPixel, 50 * kPixel}, circle));
    orient_polygon(circle, 1); // as the tiles are cut
    tile_polygon* half = rect(50, 0, 100, 100);
    list_node out{};
    bool crossed = false;
    ASSERT_EQ(subtract_polygon(circle, half, &out, &crossed), 1);
    ASSERT_EQ(pieces_of(&out).size(), 1u);
    // The rectangle starts at the circle's centre line, x = 50, and takes the right half, so half
    // of the earlier figure remains.
    EXPECT_NEAR(polygon_area(pieces_of(&out)[0]) / 65536.0, M_PI * 1600, 2.0);
    free_pieces(&out);
    // The circle was given orientation 1 above, so this distance moves the outline inward, from
    // radius 40 to 35.
    tile_polygon* smaller = inset_polygon(circle, 5 * kPixel);
    ASSERT_NE(smaller, nullptr);
    // Unit directions and mitres in 16.16 place the corners to a few thousandths of a pixel.
    EXPECT_NEAR(polygon_area(smaller) / 65536.0, 2 * M_PI * 35 * 35, 8.0);
    // One corner more than the limit is refused with a null pointer, not cut down to the largest
    // size.
    EXPECT_EQ(new_tile_polygon(kMaxPolygonCorners + 1), nullptr);
    for (tile_polygon* p : {circle, half, smaller})
        free_tile_polygon(p);
}

} // namespace
