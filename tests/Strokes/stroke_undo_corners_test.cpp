// A stroke that crosses the corner where four tiles meet, at several brush sizes, over paper of one
// colour and over pixels of their own, with and without depth: undo gives back every pixel of every plane
// as it was, redo every pixel as painted, and undo again the first state.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Brushes/brush_variant.h"
#include "Color/current_colors.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Scripts/undo_apply.h"
#include "Strokes/stroke_driver.h"
#include "driver_test_support.h"
#include "support/saved_globals.h"

namespace {

using namespace stroketest;

constexpr int16_t kSide = 3 * kRipTileSide;

struct CornerCase {
    const char* name;
    float radius;
    bool patterned; // pixels of their own under the stroke, else paper of one colour
    bool depth;     // the brush raises the depth plane as it paints
};

const CornerCase kCases[] = {
    {"small over paper", 2.0f, false, false},
    {"small over pixels", 2.0f, true, false},
    {"size 32 over paper", 16.0f, false, false},
    {"size 32 over pixels", 16.0f, true, false},
    {"size 128 over paper", 64.0f, false, false},
    {"size 128 over pixels", 64.0f, true, false},
    {"size 32 with depth over pixels", 16.0f, true, true},
    {"size 128 with depth over paper", 64.0f, false, true},
};

std::vector<uint32_t> read_database(IPictureDatabase* db, int width, int height) {
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    if (db == nullptr) return {};
    for (int y = 0; y < height; ++y)
        db->pb_get(static_cast<short>(y), 0, static_cast<short>(width), &out[static_cast<size_t>(y) * width]);
    return out;
}

struct Planes {
    std::vector<uint32_t> image, depth;
    bool operator==(const Planes&) const = default;
};

Planes read_planes(const canvas* c) {
    Planes p;
    p.image = read_plane(c);
    if (database_is_valid(c->extra_plane))
        p.depth = read_database(slot_database(c->extra_plane), c->width, c->height);
    return p;
}

// Whole pixels where the two reads differ, so that a failure says how much went wrong.
size_t differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

void stroke_through_corners(float radius) {
    // Down the diagonal through both inner corners, then back across the first at a slant.
    const double points[][2] = {{200, 205}, {245, 238}, {300, 300}, {482, 477}, {520, 530}, {230, 260}};
    bool first = true;
    for (size_t k = 0; k + 1 < std::size(points); ++k) {
        const double length = std::hypot(points[k + 1][0] - points[k][0], points[k + 1][1] - points[k][1]);
        const int steps = std::max(2, static_cast<int>(length / std::max(1.0f, radius * 0.5f)));
        for (int i = first ? 0 : 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            BrushSavePnt p = point_at(points[k][0] + (points[k + 1][0] - points[k][0]) * t,
                                      points[k][1] + (points[k + 1][1] - points[k][1]) * t, -1);
            if (first)
                stroke_start_point(&p);
            else
                stroke_add_point(&p);
            first = false;
        }
    }
    stroke_finish();
}

TEST(StrokeUndoCorners, UndoAndRedoGiveBackEveryPixelOfEveryPlane) {
    const saved_globals kept{current_variant};
    for (const CornerCase& k : kCases) {
        SCOPED_TRACE(k.name);
        document doc(make_document(kSide, kSide, 0x00E0D8C0u));
        canvas* c = doc.c;
        set_primary_and_secondary_colors(0x00204080u, 0x00FFFFFF);
        if (k.patterned) {
            IPictureDatabase* db = slot_database(c->image_plane);
            std::vector<uint32_t> row(kSide);
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x)
                    row[x] = static_cast<uint32_t>((x * 7 + y * 13) & 0xFF) << 8 |
                             (static_cast<uint32_t>(x ^ y) & 0xFF);
                db->pb_put(static_cast<short>(y), 0, kSide, row.data());
            }
        }
        set_round_brush(k.radius, 0.1f);
        if (k.depth) {
            current_variant.profile = profile_soft_round;
            current_variant.z_drawing_mask = z_mask_draw_depth | z_mask_draw_color;
            current_variant.z_drawing_type = z_pen;
            current_variant.depth = 0.1f;
            rebuild_brush();
            // A first stroke elsewhere gives the document its depth plane, so that the stroke under test
            // finds it there before it starts.
            BrushSavePnt p = point_at(60, 650, -1);
            stroke_start_point(&p);
            p = point_at(100, 650, -1);
            stroke_add_point(&p);
            stroke_finish();
            ASSERT_TRUE(database_is_valid(c->extra_plane));
        }
        const Planes before = read_planes(c);
        stroke_through_corners(k.radius);
        const Planes painted = read_planes(c);
        ASSERT_GT(differences(before.image, painted.image), 0u) << "the stroke painted nothing";
        if (k.depth) {
            ASSERT_GT(differences(before.depth, painted.depth), 0u) << "the stroke raised nothing";
        }

        ASSERT_TRUE(perform_undo(false));
        Planes now = read_planes(c);
        EXPECT_EQ(differences(now.image, before.image), 0u) << "image after undo";
        EXPECT_EQ(differences(now.depth, before.depth), 0u) << "depth after undo";
        ASSERT_TRUE(perform_redo());
        now = read_planes(c);
        EXPECT_EQ(differences(now.image, painted.image), 0u) << "image after redo";
        EXPECT_EQ(differences(now.depth, painted.depth), 0u) << "depth after redo";
        ASSERT_TRUE(perform_undo(false));
        now = read_planes(c);
        EXPECT_EQ(differences(now.image, before.image), 0u) << "image after undo again";
        EXPECT_EQ(differences(now.depth, before.depth), 0u) << "depth after undo again";
    }
}

} // namespace
