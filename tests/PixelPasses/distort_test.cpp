// Distort: the mapping's coefficients take the unit square's corners to the quad (affine for a
// parallelogram); the new layer's pixels against a reference computed here by inverting the mapping
// point by point (affine, projective, oversampled); the identity quad's bounds and margin; a degenerate
// quad changes nothing; undo gives the old layer back; a played token follows a layer that moved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Selections/layer_context_choices.h"
#include "Pictures/subpixel_sampling.h"
#include "Scripts/playback_state.h"
#include "SelectionOps/make_shape_command.h"
#include "Shapes/shape_layer.h"
#include "tone_fixture.h"

namespace distort_test {

using tone_fixture::channel;
using tone_fixture::pixel_of;

constexpr Rect kLayer{8, 6, 24, 30}; // top, left, bottom, right

struct quad_case {
    const char* name;
    double quad[8];
    bool affine;
};

constexpr quad_case kQuads[] = {
    {"identity", {6, 8, 30, 8, 30, 24, 6, 24}, true},    {"shear", {8, 8, 32, 8, 28, 24, 4, 24}, true},
    {"scaled", {2, 4, 40, 4, 40, 36, 2, 36}, true},      {"projective", {10, 6, 28, 9, 34, 27, 3, 22}, false},
    {"narrowing", {12, 8, 24, 8, 34, 26, 2, 26}, false},
};

distort_record record_of(const quad_case& k, double ws, double hs) {
    distort_record r;
    std::copy(k.quad, k.quad + 8, r.quad);
    EXPECT_TRUE(compute_distort_coefficients_for(&r, ws, hs));
    return r;
}

TEST(DistortMapping, TheCornersGoToTheQuad) {
    for (const quad_case& k : kQuads) {
        SCOPED_TRACE(k.name);
        distort_record r = record_of(k, 24, 16);
        EXPECT_EQ(r.forward[2] == 0 && r.forward[5] == 0, k.affine) << "g and h";
        const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            double x = 0, y = 0;
            distort_forward_point(r, corners[i][0], corners[i][1], &x, &y);
            EXPECT_NEAR(x, k.quad[2 * i], 1e-9);
            EXPECT_NEAR(y, k.quad[2 * i + 1], 1e-9);
        }
        distort_edge_midpoints(&r);
        double x = 0, y = 0;
        distort_forward_point(r, 0.5, 1, &x, &y);
        EXPECT_DOUBLE_EQ(r.edges[4], x);
        EXPECT_DOUBLE_EQ(r.edges[5], y);
        // The inverse takes a mapped point back to the source pixel it came from.
        distort_forward_point(r, 0.25, 0.75, &x, &y);
        const double* m = r.inverse;
        const double X = m[6] + x * m[0] + y * m[3], Y = m[7] + x * m[1] + y * m[4],
                     Z = m[8] + x * m[2] + y * m[5];
        EXPECT_NEAR(X / Z, 0.25 * 24, 1e-9);
        EXPECT_NEAR(Y / Z, 0.75 * 16, 1e-9);
    }
}

// Three corners on one line map nothing.
TEST(DistortMapping, ADegenerateQuadIsRefused) {
    distort_record r;
    const double line[8] = {0, 0, 10, 0, 20, 0, 0, 10};
    std::copy(line, line + 8, r.quad);
    EXPECT_FALSE(compute_distort_coefficients_for(&r, 10, 10));
    const double fine[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    std::copy(fine, fine + 8, r.quad);
    EXPECT_FALSE(compute_distort_coefficients_for(&r, 0, 10)) << "a layer of no width";
}

TEST(DistortGeometry, AnglesSinesAndCosines) {
    EXPECT_NEAR(vector_angle_radians(1, 0), M_PI / 2, 1e-4);
    EXPECT_NEAR(vector_angle_radians(0, -1), M_PI, 1e-4);
    EXPECT_NEAR(vector_angle_radians(-1, -1), -3 * M_PI / 4, 1e-4);
    for (double a : {0.0, 0.5, 1.0, -2.0, 3.0}) {
        EXPECT_NEAR(cos_radians(a), std::cos(a), 1e-4) << a;
        EXPECT_NEAR(sin_radians(a), std::sin(a), 1e-4) << a;
    }
}

class Distort : public tone_fixture::ToneDocument {
  protected:
    void SetUp() override {
        ToneDocument::SetUp();
        layer_pic_ = add_layer(kLayer, [](int x, int y) {
            return uint32_t(x * 10) << 16 | uint32_t(y * 15) << 8 | uint32_t((x * y) & 0xFF);
        });
        ASSERT_NE(layer_pic_, nullptr);
    }
    static std::string line_of(const double* q, const Rect& bounds, bool oversampled) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "distort top %d left %d bottom %d right %d%s\n"
                      "quad1 p0X %.3f p0Y %.3f p1X %.3f p1Y %.3f p2X %.3f p2Y %.3f p3X %.3f p3Y %.3f\n"
                      "quad2 p01X 0 p01Y 0 p12X 0 p12Y 0 p23X 0 p23Y 0 p30X 0 p30Y 0\n",
                      bounds.top, bounds.left, bounds.bottom, bounds.right, oversampled ? " oversampled" : "",
                      q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]);
        return text;
    }
    picture* layer_pic_ = nullptr;
};

// The source position of a destination point by solving the forward mapping for (u, v) directly.
bool source_of(const distort_record& r, double X, double Y, double ws, double hs, int32_t* fx, int32_t* fy) {
    const double* m = r.forward; // a, d, g, b, e, h, c, f
    const double a11 = m[0] - m[2] * X, a12 = m[3] - m[5] * X, b1 = X - m[6];
    const double a21 = m[1] - m[2] * Y, a22 = m[4] - m[5] * Y, b2 = Y - m[7];
    const double det = a11 * a22 - a12 * a21;
    const double u = (b1 * a22 - a12 * b2) / det, v = (a11 * b2 - b1 * a21) / det;
    const double px = std::trunc(u * ws * 65536 + 0.5), py = std::trunc(v * hs * 65536 + 0.5);
    if (px < 0 || py < 0 || px >= ws * 65536 || py >= hs * 65536) return false;
    *fx = int32_t(px);
    *fy = int32_t(py);
    return true;
}

TEST_F(Distort, TheNewLayerMatchesTheMappingPointByPoint) {
    for (const quad_case& k : kQuads)
        for (bool oversampled : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.name << (oversampled ? " oversampled" : ""));
            picture* old = c_->current_layer;
            ASSERT_EQ(old->kind, picture_kind_pixel);
            const size_t steps = undo_step_count(c_);
            ASSERT_TRUE(play(line_of(k.quad, old->bounds, oversampled)));
            ASSERT_EQ(undo_step_count(c_), steps + 1);
            picture* made = c_->current_layer;
            ASSERT_NE(made, old);
            const double ws = old->bounds.right - old->bounds.left, hs = old->bounds.bottom - old->bounds.top;
            const distort_record r = record_of(k, ws, hs);
            const int32_t cx = (old->bounds.left - old->origin_h) * 65536,
                          cy = (old->bounds.top - old->origin_v) * 65536;
            const uint32_t constant = slot_database(old->image_plane)->GetConstValue();
            double lx = 1e9, ly = 1e9;
            for (int i = 0; i < 4; ++i)
                lx = std::min(lx, k.quad[2 * i]), ly = std::min(ly, k.quad[2 * i + 1]);
            const int nl = int(std::floor(lx)) - 1, nt = int(std::floor(ly)) - 1;
            int worst = 0;
            for (int y = 0; y < 34 && nt + y < kHeight; ++y)
                for (int x = 0; x < 44 && nl + x < kWidth; ++x) {
                    uint32_t want = 0;
                    if (!oversampled) {
                        int32_t fx = 0, fy = 0;
                        want = source_of(r, nl + x, nt + y, ws, hs, &fx, &fy)
                                   ? sample_picture_argb(old, fx + cx, fy + cy)
                                   : constant;
                    } else {
                        int sums[4] = {};
                        for (int j = -1; j <= 1; ++j)
                            for (int i = -1; i <= 1; ++i) {
                                int32_t fx = 0, fy = 0;
                                const uint32_t p =
                                    source_of(r, nl + x + i / 3.0, nt + y + j / 3.0, ws, hs, &fx, &fy)
                                        ? sample_picture_bilinear(old, fx + cx, fy + cy)
                                        : constant;
                                for (int b = 0; b < 4; ++b)
                                    sums[b] += channel(p, 8 * b);
                            }
                        for (int b = 0; b < 4; ++b)
                            want |= uint32_t((sums[b] + 4) / 9) << (8 * b);
                    }
                    if (nl + x < made->bounds.left || nl + x >= made->bounds.right ||
                        nt + y < made->bounds.top || nt + y >= made->bounds.bottom)
                        continue;
                    const uint32_t got =
                        pixel_of(made, int16_t(nl + x - made->origin_h), int16_t(nt + y - made->origin_v));
                    for (int b = 0; b < 32; b += 8)
                        worst = std::max(worst, std::abs(channel(got, b) - channel(want, b)));
                }
            EXPECT_LE(worst, 1);
            ASSERT_TRUE(perform_undo(false));
            EXPECT_EQ(c_->current_layer, old) << "undo gives the old layer back";
        }
}

// The identity quad: the new layer reaches one pixel past the corners (the margin the constant, trimmed
// from its bounds as content is), keeps the layer's place, name and opacity.
TEST_F(Distort, TheIdentityQuadKeepsTheLayersPlace) {
    picture* old = c_->current_layer;
    old->opacity = 0x8000;
    const quad_case& k = kQuads[0];
    ASSERT_TRUE(play(line_of(k.quad, old->bounds, false)));
    picture* made = c_->current_layer;
    ASSERT_NE(made, old);
    EXPECT_EQ(made->bounds.left, kLayer.left);
    EXPECT_EQ(made->bounds.top, kLayer.top);
    EXPECT_EQ(made->bounds.right, kLayer.right);
    EXPECT_EQ(made->bounds.bottom, kLayer.bottom);
    const uint32_t constant = slot_database(old->image_plane)->GetConstValue();
    EXPECT_EQ(
        pixel_of(made, int16_t(kLayer.left - 1 - made->origin_h), int16_t(kLayer.top - 1 - made->origin_v)),
        constant);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(made->name)),
              std::string(reinterpret_cast<const char*>(old->name)));
    EXPECT_EQ(made->opacity, 0x8000);
}

// Three corners on one line, or no current layer: nothing changes, no step, no token.
TEST_F(Distort, WhatCannotBeMappedChangesNothing) {
    picture* old = c_->current_layer;
    const double line[8] = {6, 8, 30, 8, 30, 16, 30, 24};
    const size_t steps = undo_step_count(c_);
    const int16_t degenerate = scripts_.compile(line_of(line, old->bounds, false));
    int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(degenerate)); });
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(c_->current_layer, old);
    c_->current_layer = nullptr;
    const int16_t sheared = scripts_.compile(line_of(kQuads[1].quad, old->bounds, false));
    recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(sheared)); });
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
}

// Recorded where the layer lay two pixels left and three up of where it is now: the quad follows it, and
// the token recorded again holds the moved quad and the layer's bounds.
TEST_F(Distort, APlayedTokenFollowsTheLayer) {
    picture* old = c_->current_layer;
    const quad_case& k = kQuads[3];
    const Rect recorded_at{int16_t(old->bounds.top - 3), int16_t(old->bounds.left - 2),
                           int16_t(old->bounds.bottom - 3), int16_t(old->bounds.right - 2)};
    const int16_t id = scripts_.compile(line_of(k.quad, recorded_at, false));
    const int16_t again = scripts_.recorded([&] { ASSERT_TRUE(scripts_.play(id)); });
    const std::string printed = scripts_.printed(again);
    char want[256];
    std::snprintf(want, sizeof want, "distort top %d left %d bottom %d right %d\nquad1 p0X %8.3f p0Y %8.3f",
                  old->bounds.top, old->bounds.left, old->bounds.bottom, old->bounds.right, k.quad[0] + 2,
                  k.quad[1] + 3);
    EXPECT_EQ(printed.substr(0, std::strlen(want)), want);
}

} // namespace distort_test

namespace distort_test {

// A shape layer: its points move by the mapping of the selected layers' bounds onto the quad, in one
// undo step that gives them back.
TEST_F(Distort, AShapeLayersPointsMoveByTheMapping) {
    c_->current_layer->selected = 0;
    ASSERT_TRUE(make_shape(101, Rect{10, 10, 30, 40}, 0));
    picture* shape = c_->current_layer;
    ASSERT_EQ(shape->kind, picture_kind_shape);
    select_layer(c_, shape, false, false, false);
    const LongRect before = as_shape(shape)->outline_bounds;
    // Twice as wide, from the same top-left corner.
    const Rect b = shape->bounds;
    const double q[8] = {double(b.left),
                         double(b.top),
                         double(b.left + 2 * (b.right - b.left)),
                         double(b.top),
                         double(b.left + 2 * (b.right - b.left)),
                         double(b.bottom),
                         double(b.left),
                         double(b.bottom)};
    const size_t steps = undo_step_count(c_);
    ASSERT_TRUE(play(line_of(q, b, false)));
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    EXPECT_EQ(c_->current_layer, shape) << "a shape is changed in place";
    const LongRect after = as_shape(shape)->outline_bounds;
    EXPECT_NEAR((after.right - after.left) / 65536.0, 2 * (before.right - before.left) / 65536.0, 2.0);
    EXPECT_NEAR(after.top / 65536.0, before.top / 65536.0, 1.0);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(as_shape(shape)->outline_bounds.right, before.right);
}

// Played into a selection twice the recorded size: the recorded bounds and corners are mapped onto it
// first, so a token recorded on a layer of half the size distorts this one by the same quad.
TEST_F(Distort, APlayedTokenIsMappedOntoTheSelectionItPlaysInto) {
    picture* old = c_->current_layer;
    const Rect half{int16_t(kLayer.top / 2), int16_t(kLayer.left / 2), int16_t(kLayer.bottom / 2),
                    int16_t(kLayer.right / 2)};
    double q[8];
    for (int i = 0; i < 8; ++i)
        q[i] = kQuads[3].quad[i] / 2;
    const int16_t id = scripts_.compile(line_of(q, half, false));
    playback_node node{};
    node.map_to_selection = 1;
    node.scale_h = node.scale_v = 0x20000;
    const int16_t again = scripts_.recorded([&] { ASSERT_TRUE(scripts_.play(id, &node)); });
    ASSERT_NE(c_->current_layer, old);
    char want[256];
    std::snprintf(want, sizeof want,
                  "distort top %d left %d bottom %d right %d\nquad1 p0X %8.3f p0Y %8.3f p1X %8.3f",
                  kLayer.top, kLayer.left, kLayer.bottom, kLayer.right, kQuads[3].quad[0], kQuads[3].quad[1],
                  kQuads[3].quad[2]);
    const std::string printed = scripts_.printed(again);
    EXPECT_EQ(printed.substr(0, std::strlen(want)), want);
}

} // namespace distort_test
