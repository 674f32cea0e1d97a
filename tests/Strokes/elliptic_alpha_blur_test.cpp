// The drop shadow's elliptical blur: kernel bounds and areas, the running sums against a direct sum over
// the same kernel (large kernels too), colour bits kept, edges, kernels without pixels refused with the
// picture unchanged, and the vector form of the window steps against its scalar twin.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Controls/alerts.h"
#include "Effects/elliptic_alpha_blur.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"

using namespace stroketest;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct held_picture {
    picture* p;
    explicit held_picture(picture* q) : p(q) {}
    ~held_picture() {
        if (p != nullptr) release_picture(p);
    }
};

void write_plane(picture* p, const std::vector<uint32_t>& px) {
    IPictureDatabase* db = slot_database(p->image_plane);
    for (int y = 0; y < p->height; ++y)
        db->pb_put(static_cast<short>(y), 0, p->width,
                   const_cast<uint32_t*>(&px[static_cast<size_t>(y) * p->width]));
}

// The kernel rows the blur uses, built here on their own from the ellipse's formula (single-precision
// terms): for each row offset, the first column and the count.
struct ref_row {
    int v, start, width;
};
std::vector<ref_row> reference_kernel(float r, float a, float t) {
    const double ca = float(std::cos(double(a))), sa = std::sin(double(a));
    const double sa_t = float(sa / t), ca_t = float(std::cos(double(a)) / t);
    const double h = float(ca * ca + sa_t * sa_t);
    const double q = ca * ca_t + sa * sa_t;
    std::vector<ref_row> rows;
    const int e = int(r);
    for (int v = -e; v <= e; ++v) {
        const double d = double(r) * r / h - q * q / (h * h) * v * v;
        if (d < 0) continue;
        const double xc = v * (ca * sa - ca_t * sa_t) / h;
        const int s = int(std::floor(xc - std::sqrt(d))), f = int(std::floor(xc + std::sqrt(d)));
        rows.push_back({v, s, f - s + 1});
    }
    return rows;
}

// The plain blur: each output pixel the rounded mean of the top bytes under the kernel, rows beyond the
// picture repeating its edge rows and columns beyond it transparent.
std::vector<uint32_t> direct_blur(const std::vector<uint32_t>& src, int w, int h, float r, float a, float t) {
    const std::vector<ref_row> k = reference_kernel(r, a, t);
    int64_t area = 0;
    for (const ref_row& row : k)
        area += row.width;
    std::vector<uint32_t> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t sum = 0;
            for (const ref_row& row : k) {
                const int sy = std::min(std::max(y + row.v, 0), h - 1);
                for (int i = 0; i < row.width; ++i) {
                    const int sx = x + row.start + i;
                    sum += (sx < 0 || sx >= w) ? 255 : src[static_cast<size_t>(sy) * w + sx] >> 24;
                }
            }
            const uint32_t v = uint32_t((sum + area / 2) / area);
            out[static_cast<size_t>(y) * w + x] = v << 24 | (src[static_cast<size_t>(y) * w + x] & 0xFFFFFF);
        }
    return out;
}

class EllipticBlur : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_engine();
        set_alerts_silenced(true);
    }
    void TearDown() override { set_alerts_silenced(false); }
};

TEST_F(EllipticBlur, KernelBoundsAndAreas) {
    struct kernel_case {
        float r, a, t;
        Rect bounds; // top, left, bottom, right
        int64_t area;
    } cases[] = {
        {0, 0, 1, {0, 0, 1, 1}, 1},      {0.9f, 1, 0.3f, {0, -1, 1, 1}, 2},
        {1, 0, 1, {-1, -1, 2, 2}, 5}, // a plus sign
        {2, 0, 0.5f, {-1, -2, 2, 3}, 7}, {3, 0, 1, {-3, -3, 4, 4}, 33},
    };
    for (const kernel_case& c : cases) {
        Rect b{};
        EXPECT_TRUE(shadow_kernel_bounds(c.r, c.a, c.t, &b)) << c.r;
        EXPECT_EQ(b.top, c.bounds.top) << c.r;
        EXPECT_EQ(b.left, c.bounds.left) << c.r;
        EXPECT_EQ(b.bottom, c.bounds.bottom) << c.r;
        EXPECT_EQ(b.right, c.bounds.right) << c.r;
        EXPECT_EQ(shadow_kernel_area(c.r, c.a, c.t), c.area) << c.r;
    }
    // A turned, thin ellipse: the bounds hold every row of the kernel, and its area matches the ellipse.
    Rect b{};
    ASSERT_TRUE(shadow_kernel_bounds(40, 0.7f, 0.25f, &b));
    for (const ref_row& row : reference_kernel(40, 0.7f, 0.25f)) {
        EXPECT_GE(row.v, b.top - 1);
        EXPECT_LE(row.v, b.bottom);
        EXPECT_GE(row.start, b.left - 1);
        EXPECT_LE(row.start + row.width, b.right + 1);
    }
    EXPECT_NEAR(double(shadow_kernel_area(40, 0.7f, 0.25f)), M_PI * 40 * 10, M_PI * 40 * 10 * 0.05);
}

TEST_F(EllipticBlur, KernelsWithoutPixelsLeaveThePictureUnchanged) {
    held_picture p(new_picture(16, 16, 0x00123456));
    ASSERT_NE(p.p, nullptr);
    std::vector<uint32_t> px(256);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint32_t(i * 2654435761u);
    write_plane(p.p, px);
    struct bad {
        float r, a, t;
    } cases[] = {{-1, 0, 1},    {5, 0, 0},    {5, 0, kNaN},
                 {5, 0, 1e30f}, {5, 0, -2},   {kNaN, 0, 1},
                 {5, kNaN, 1},  {1001, 0, 1}, {std::numeric_limits<float>::infinity(), 0, 1}};
    for (const bad& c : cases) {
        Rect b{};
        EXPECT_FALSE(shadow_kernel_bounds(c.r, c.a, c.t, &b)) << c.r << " " << c.t;
        EXPECT_EQ(shadow_kernel_area(c.r, c.a, c.t), 0);
        EXPECT_FALSE(elliptic_alpha_blur(p.p, Rect{0, 0, 16, 16}, c.r, c.a, c.t)) << c.r << " " << c.t;
        EXPECT_EQ(read_plane(p.p), px) << c.r << " " << c.t;
    }
}

TEST_F(EllipticBlur, RunningSumsMatchTheDirectSum) {
    constexpr int w = 37, h = 29;
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    uint32_t seed = 12345;
    for (uint32_t& v : px) {
        seed = seed * 1664525u + 1013904223u;
        // Runs of equal top bytes with noise, so both the changed and the unchanged sums are taken.
        v = ((seed >> 28) < 6 ? 0u : (seed >> 24) << 24) | (seed & 0xFFFFFF);
    }
    struct blur_case {
        float r, a, t;
    } cases[] = {{0, 0, 1},    {1, 0, 1},         {2.5f, 0.3f, 0.6f}, {6, 1.2f, 0.2f},
                 {9, 3.9f, 1}, {15, 5.5f, 0.05f}, {120, 0.4f, 1}}; // the last has more than 201 rows
    for (const blur_case& c : cases) {
        held_picture p(new_picture(h, w, 0));
        write_plane(p.p, px);
        ASSERT_TRUE(elliptic_alpha_blur(p.p, Rect{0, 0, h, w}, c.r, c.a, c.t)) << c.r;
        const std::vector<uint32_t> got = read_plane(p.p);
        const std::vector<uint32_t> want = direct_blur(px, w, h, c.r, c.a, c.t);
        int wrong = 0;
        for (size_t i = 0; i < got.size(); ++i)
            wrong += got[i] != want[i];
        EXPECT_EQ(wrong, 0) << "radius " << c.r << " angle " << c.a << " thinness " << c.t;
    }
    // Areas starting inside the picture and as wide as the vector steps' blocks give or take a column,
    // over columns of 0 and 255 that make the largest steps.
    struct area_case {
        int left, width;
        float r, a, t;
    } areas[] = {{3, 31, 4, 0.6f, 0.5f}, {1, 32, 9, 2.0f, 1}, {0, 33, 70, 0.6f, 1}, {2, 33, 3, 0, 1}};
    std::vector<uint32_t> stripes(px.size());
    for (size_t i = 0; i < stripes.size(); ++i)
        stripes[i] = (i % w < 18 ? 0u : 0xFF000000u) | uint32_t(i);
    for (const area_case& c : areas) {
        held_picture p(new_picture(h, w, 0));
        write_plane(p.p, stripes);
        const Rect area{4, int16_t(c.left), 20, int16_t(c.left + c.width)};
        ASSERT_TRUE(elliptic_alpha_blur(p.p, area, c.r, c.a, c.t)) << c.r;
        const std::vector<uint32_t> got = read_plane(p.p);
        const std::vector<uint32_t> all = direct_blur(stripes, w, h, c.r, c.a, c.t);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t at = static_cast<size_t>(y * w + x);
                const bool inside = y >= area.top && y < area.bottom && x >= area.left && x < area.right;
                wrong += got[at] != (inside ? all[at] : stripes[at]);
            }
        EXPECT_EQ(wrong, 0) << "left " << c.left << " width " << c.width << " radius " << c.r;
    }
    // Radius 0 keeps every pixel.
    held_picture p(new_picture(h, w, 0));
    write_plane(p.p, px);
    ASSERT_TRUE(elliptic_alpha_blur(p.p, Rect{0, 0, h, w}, 0, 0, 1));
    EXPECT_EQ(read_plane(p.p), px);
}

TEST_F(EllipticBlur, AreasEdgesAndRamps) {
    // Inside an opaque area the result stays opaque; a straight border becomes a ramp as wide as the
    // kernel; only the area is written.
    constexpr int w = 40, h = 12;
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x)] = (x < 20 ? 0u : 0xFF000000u) | uint32_t(x * 5 + y);
    held_picture p(new_picture(h, w, 0));
    write_plane(p.p, px);
    ASSERT_TRUE(elliptic_alpha_blur(p.p, Rect{2, 0, 10, w}, 4, 0, 1));
    const std::vector<uint32_t> got = read_plane(p.p);
    for (int y = 0; y < h; ++y) {
        uint32_t last = 0;
        for (int x = 0; x < w; ++x) {
            const uint32_t v = got[static_cast<size_t>(y * w + x)];
            EXPECT_EQ(v & 0xFFFFFF, uint32_t(x * 5 + y)) << "colour bits stay";
            if (y < 2 || y >= 10) {
                EXPECT_EQ(v, px[static_cast<size_t>(y * w + x)]) << "outside the area";
                continue;
            }
            const uint32_t top = v >> 24;
            if (x < 4) continue; // the transparent columns left of the picture reach in
            EXPECT_GE(top, last) << x;
            last = top;
            if (x < 16) {
                EXPECT_EQ(top, 0u) << x;
            } else if (x >= 24 && x < 36) {
                EXPECT_EQ(top, 255u) << x;
            } else if (x < 24) {
                EXPECT_GT(top, 0u) << x;
                EXPECT_LT(top, 255u) << x;
            }
        }
    }
    // Columns beyond the picture count as transparent: the right edge stays 255, the left one rises.
    std::vector<uint32_t> solid(static_cast<size_t>(w * h), 0x00000000u);
    held_picture q(new_picture(h, w, 0));
    write_plane(q.p, solid);
    ASSERT_TRUE(elliptic_alpha_blur(q.p, Rect{0, 0, h, w}, 3, 0, 1));
    EXPECT_EQ(pixel(q.p, 20, 6) >> 24, 0u);
    EXPECT_GT(pixel(q.p, 0, 6) >> 24, 0u);
    EXPECT_EQ(pixel(q.p, 20, 0) >> 24, 0u) << "rows above repeat the first row";
}

TEST_F(EllipticBlur, SourceRowsBesideThePictureReadTransparent) {
    constexpr int w = 10, h = 3;
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint32_t(i + 1);
    held_picture p(new_picture(h, w, 0));
    write_plane(p.p, px);
    struct span_case {
        int row, column, count;
    } spans[] = {{1, -6, 4}, {1, -6, 6}, {1, -3, 6}, {1, 2, 5},
                 {-4, 7, 6}, {9, 10, 3}, {1, 14, 2}, {0, -2, 14}};
    for (const span_case& c : spans) {
        std::vector<uint32_t> got(static_cast<size_t>(c.count) + 4, 0x12345678u);
        read_shadow_source_row(p.p, c.row, c.column, c.count, got.data());
        const int row = std::min(std::max(c.row, 0), h - 1);
        for (int i = 0; i < c.count + 4; ++i) {
            const int x = c.column + i;
            const uint32_t want = i >= c.count      ? 0x12345678u // nothing written past the span
                                  : x < 0 || x >= w ? 0xFF000000u
                                                    : px[static_cast<size_t>(row * w + x)];
            EXPECT_EQ(got[static_cast<size_t>(i)], want)
                << "row " << c.row << " column " << c.column << " i " << i;
        }
    }
}

TEST(WindowSteps, VectorFormMatchesItsScalarTwin) {
    // Counts about the vector blocks of 32 columns, rows about the 128 a 16-bit lane holds; the bytes are
    // the extremes (every entering byte 255, every leaving one 0, and the reverse) and noise.
    enum class bytes { entering_full, leaving_full, noise };
    constexpr int kWidth = 100;
    for (bytes kind : {bytes::entering_full, bytes::leaving_full, bytes::noise})
        for (int rows : {1, 127, 128, 129, 300})
            for (int count : {0, 1, 31, 32, 33, 64, 65, 97}) {
                const std::vector<uint8_t> blank(kWidth);
                std::vector<std::vector<uint8_t>> plus_rows(static_cast<size_t>(rows), blank);
                std::vector<std::vector<uint8_t>> minus_rows = plus_rows;
                uint32_t seed = uint32_t(rows * 131 + count);
                for (int i = 0; i < rows; ++i)
                    for (int j = 0; j < kWidth; ++j) {
                        seed = seed * 1664525u + 1013904223u;
                        const uint8_t noise = uint8_t(seed >> 24);
                        plus_rows[size_t(i)][size_t(j)] = kind == bytes::entering_full  ? 255
                                                          : kind == bytes::leaving_full ? 0
                                                                                        : noise;
                        minus_rows[size_t(i)][size_t(j)] = kind == bytes::entering_full ? 0
                                                           : kind == bytes::leaving_full
                                                               ? 255
                                                               : uint8_t(seed >> 16);
                    }
                std::vector<const uint8_t*> plus, minus;
                for (int i = 0; i < rows; ++i) {
                    // Each row's window sits at its own offset, as the kernel rows' windows do.
                    plus.push_back(plus_rows[size_t(i)].data() + i % 3);
                    minus.push_back(minus_rows[size_t(i)].data() + (i * 7) % 3);
                }
                std::vector<int32_t> vector_steps(size_t(count) + 1, 1000), scalar_steps = vector_steps;
                add_window_steps(plus.data(), minus.data(), rows, count, vector_steps.data());
                add_window_steps_scalar(plus.data(), minus.data(), rows, count, scalar_steps.data());
                EXPECT_EQ(vector_steps, scalar_steps) << "rows " << rows << " count " << count;
                if (kind == bytes::entering_full && count > 0) {
                    EXPECT_EQ(scalar_steps[0], 1000 + 255 * rows) << rows;
                }
                EXPECT_EQ(vector_steps[size_t(count)], 1000) << "no step beyond count";
            }
}

} // namespace
