// A layer mask fitted to its layer: a layer that moved takes its values along (the plane joined with the
// clip when given), one that grew keeps the values where they lie on the canvas and the plane grows by
// whole tiles on the right and bottom or is rebuilt in whole tiles from a new corner; new places hold the
// mask's constant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/layer_mask_fit.h"
#include "Selections/mask_channel.h"
#include "support/engine_test_setup.h"
#include "support/patterned_mask.h"

namespace {

constexpr uint8_t kFill = 200;

// Never the fill, so that a value out of place shows.
uint8_t pattern(int x, int y) {
    const auto v = static_cast<uint8_t>(x * 7 + y * 13);
    return v == kFill ? uint8_t(1) : v;
}

bool same_place(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

std::string rect_text(const Rect& r) {
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right);
}

class LayerMaskFit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("layermaskfit")); }
    void TearDown() override {
        if (layer != nullptr) dispose_picture(layer);
    }
    // A layer over before with a mask over mask_rect holding the pattern at canvas positions.
    void make(const Rect& before, const Rect& mask_rect) {
        layer = new_picture(8, 8, 0xFF000000u);
        ASSERT_NE(layer, nullptr);
        layer->bounds = before;
        ASSERT_NO_FATAL_FAILURE(give_patterned_mask(layer, mask_rect, kFill, pattern));
    }
    Rect place() const {
        Rect r;
        get_mask_bounds(layer->layer_mask, &r);
        return r;
    }
    picture* layer = nullptr;
};

struct fit_case {
    const char* name;
    Rect mask_rect, before, after;
    bool clip;
    Rect want_place;
    int dx, dy; // how far the values moved
};

constexpr Rect kCanvas{0, 0, 60, 80};

const fit_case kCases[] = {
    {"unchanged bounds", {10, 10, 30, 40}, {12, 12, 20, 20}, {12, 12, 20, 20}, true, {10, 10, 30, 40}, 0, 0},
    {"moved, no clip", {0, 0, 60, 80}, {12, 12, 20, 20}, {15, 17, 23, 25}, false, {3, 5, 63, 85}, 5, 3},
    {"moved, the plane still over the canvas", {0, 0, 60, 80}, {12, 12, 20, 20}, {15, 17, 23, 25}, true,
     {0, 0, 63, 85}, 5, 3},
    {"moved, still over the canvas", {-10, -10, 70, 90}, {12, 12, 20, 20}, {10, 9, 18, 17}, true,
     {-12, -13, 68, 87}, -3, -2},
    {"grown inside the mask", {0, 0, 60, 80}, {12, 12, 20, 20}, {12, 12, 30, 30}, true, {0, 0, 60, 80}, 0, 0},
    {"grown past the right edge: one tile column more", {10, 10, 30, 40}, {12, 12, 20, 30}, {12, 12, 20, 50},
     true, {10, 10, 30, 1000}, 0, 0},
    {"grown past the top edge: one tile row more", {10, 10, 30, 40}, {12, 10, 20, 30}, {5, 10, 20, 30}, true,
     {-230, 10, 30, 40}, 0, 0},
    {"grown past the left edge: rebuilt in whole tiles", {10, 10, 30, 40}, {12, 12, 20, 30}, {12, 5, 20, 30},
     true, {10, 5, 250, 965}, 0, 0},
};

TEST_F(LayerMaskFit, ValuesFollowMovesAndKeepTheirPlaceThroughGrowth) {
    for (const fit_case& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(make(c.before, c.mask_rect));
        layer->bounds = c.after;
        ASSERT_TRUE(fit_layer_mask(layer, c.clip ? &kCanvas : nullptr, false));
        const Rect p = place();
        EXPECT_TRUE(same_place(p, c.want_place)) << rect_text(p);
        EXPECT_TRUE(same_place(layer->layer_mask->layer_bounds, c.after));
        // Every value of the new place: the pattern where the old values went, the fill elsewhere.
        const int width = p.right - p.left;
        std::vector<uint8_t> row(static_cast<size_t>(width));
        int wrong = 0;
        for (int y = p.top; y < p.bottom; ++y) {
            slot_database(layer->layer_mask->plane)->pb_get_mask_packed(short(y - p.top), 0, short(width),
                                                                       row.data(), false);
            for (int x = p.left; x < p.right; ++x) {
                const int ox = x - c.dx, oy = y - c.dy;
                const bool old = ox >= c.mask_rect.left && ox < c.mask_rect.right && oy >= c.mask_rect.top &&
                                 oy < c.mask_rect.bottom;
                const uint8_t want = old ? pattern(ox, oy) : kFill;
                if (row[size_t(x - p.left)] != want && wrong++ < 3)
                    ADD_FAILURE() << "value at " << x << ", " << y << ": " << int(row[size_t(x - p.left)]);
            }
        }
        EXPECT_EQ(wrong, 0);
        dispose_picture(layer);
        layer = nullptr;
    }
}

TEST_F(LayerMaskFit, ForceFitsUnchangedBoundsAndNoMaskIsRefused) {
    ASSERT_NO_FATAL_FAILURE(make(Rect{12, 12, 20, 20}, Rect{14, 14, 18, 18}));
    // Forced, unchanged bounds are a move by nothing: the values stay and the plane reaches over the clip.
    ASSERT_TRUE(fit_layer_mask(layer, &kCanvas, true));
    EXPECT_TRUE(same_place(place(), kCanvas)) << rect_text(place());
    uint8_t v = 0;
    slot_database(layer->layer_mask->plane)->pb_get_mask_packed(15, 16, 1, &v, false);
    EXPECT_EQ(v, pattern(16, 15));
    delete_layer_mask(layer);
    EXPECT_FALSE(fit_layer_mask(layer, &kCanvas, false));
    EXPECT_FALSE(fit_layer_mask(nullptr, &kCanvas, false));
}

} // namespace
