// Smart blur: each pixel against the flow worked in the test over plain arrays (luma, the gradients, their
// normalised divergence, the chroma put back), the number and size of the steps, a flat area kept up to
// the conversion's rounding, every top byte kept, thin areas without a gradient across, and a run short of
// memory leaving the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Effects/smart_blur.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace smart_blur_test {

// Blurs a small canvas with smart_blur_picture and compares the result with reference, which works
// the same flow on plain vectors. The fixture makes a fresh canvas current for each test; a test
// fills it, reads the pixels before and after the blur, and hands the earlier ones to reference.
// That function takes its step count and size from smart_blur_steps itself, so only the separate
// steps test pins those numbers down.
constexpr int16_t kHeight = 10, kWidth = 14;

// Columns 0 to 8 vary and columns 9 to 13 hold one colour, so from column 10 on the first step
// meets gradients of exactly zero. The masks wrap: x 8, y 9 gives a red of 8 x 29 + 9 x 7 = 295,
// stored as 39, which makes sharp edges for the flow.
uint32_t pixel_at(int x, int y) {
    const uint32_t top = uint32_t((x * 37 + y * 11) & 0xff) << 24;
    if (x > 8) return top | 0x00c0a030u;
    return top | uint32_t((x * 29 + y * 7) & 0xff) << 16 | uint32_t((y * 23) & 0xff) << 8 | uint32_t(90 + x);
}

using field = std::vector<float>;

// The flow on arrays: w x h values, each step's passes as the engine takes them.
std::vector<uint32_t> reference(const std::vector<uint32_t>& pixels, int w, int h, float amount) {
    int32_t n = 0;
    float s = 0;
    smart_blur_steps(amount, &n, &s);
    const auto channels = [](uint32_t p, float* r, float* g, float* b) {
        *r = float((p >> 16) & 0xff) / 255.0f;
        *g = float((p >> 8) & 0xff) / 255.0f;
        *b = float(p & 0xff) / 255.0f;
    };
    field y(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        float r, g, b;
        channels(pixels[i], &r, &g, &b);
        // The three weights sum to 219, so white gives 219 and black 0 with no offset added; the
        // division by 219 further down relies on this.
        y[i] = 65.481f * r + 128.553f * g + 24.966f * b;
    }
    const auto dx = [&](const field& f) {
        field out(f.size());
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                const auto v = [&](int k) { return f[size_t(row * w + k)]; };
                // Inner points halve a difference taken across two pixels, while the ends take a
                // one-pixel difference whole: 2, 5, 11 gives 3, 4.5, 6. A width of 1 is tested
                // first because v(1) would read outside the row.
                out[size_t(row * w + x)] = w == 1       ? 0.0f
                                           : x == 0     ? v(1) - v(0)
                                           : x == w - 1 ? v(w - 1) - v(w - 2)
                                                        : (v(x + 1) - v(x - 1)) * 0.5f;
            }
        return out;
    };
    const auto dy = [&](const field& f) {
        field out(f.size());
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                const auto v = [&](int k) { return f[size_t(k * w + x)]; };
                out[size_t(row * w + x)] = h == 1         ? 0.0f
                                           : row == 0     ? v(1) - v(0)
                                           : row == h - 1 ? v(h - 1) - v(h - 2)
                                                          : (v(row + 1) - v(row - 1)) * 0.5f;
            }
        return out;
    };
    for (int32_t step = 0; step < n; ++step) {
        field gx = dx(y), gy = dy(y);
        for (size_t i = 0; i < y.size(); ++i) {
            const float square = gx[i] * gx[i] + gy[i] * gy[i];
            // A zero gradient stays zero instead of being divided. Otherwise the small term is
            // added after the root, so 3 and 4 become very nearly 0.6 and 0.8; moving it inside
            // the root would change floats that are later compared exactly.
            if (square > 0.0f) {
                const float length = std::sqrt(square) + 0.000001f;
                gx[i] = gx[i] / length;
                gy[i] = gy[i] / length;
            }
        }
        const field ddx = dx(gx), ddy = dy(gy);
        // Both derivative fields are complete before y is written, so a step reads only the values
        // the previous step left.
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = y[i] + s * (ddx[i] + ddy[i]);
    }
    std::vector<uint32_t> out(pixels.size());
    const auto channel = [](float v) {
        // The clamp comes before the cast because casting a negative float to an unsigned type is
        // undefined: -0.02 gives -5.1, then -5, then 0.
        return uint32_t(std::clamp(std::nearbyint(v * 255.0f), 0.0f, 255.0f));
    };
    for (size_t i = 0; i < out.size(); ++i) {
        float r, g, b;
        channels(pixels[i], &r, &g, &b);
        // Chroma is taken from the input pixels; only luma has been through the flow. Each set of
        // weights sums to 0, so a grey pixel has no chroma beyond float rounding and comes back
        // grey.
        const float cb = -37.797f * r - 74.203f * g + 112.0f * b;
        const float cr = 112.0f * r - 93.786f * g - 18.214f * b;
        const float k = y[i] / 219.0f;
        out[i] = (pixels[i] & 0xff000000u) | channel(k + 0.00625893f * cr) << 16 |
                 channel(k - 0.00153632f * cb - 0.00318811f * cr) << 8 | channel(k + 0.00791071f * cb);
    }
    return out;
}

class SmartBlur : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("smart_blur")); }
    void SetUp() override {
        kept_.keep(current_canvas);
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
    }
    void TearDown() override {
        dispose_test_canvas(c_);
        kept_.put_back();
    }
    template <typename F> void fill(F f) { document_state::set_pixels(c_, f); }
    // Reads a half-open rectangle row by row into a packed vector, the layout reference expects,
    // with indices counted from the area's own corner.
    std::vector<uint32_t> pixels(const Rect& r) {
        std::vector<uint32_t> out(size_t(r.right - r.left) * size_t(r.bottom - r.top));
        for (int16_t y = r.top; y < r.bottom; ++y)
            slot_database(c_->image_plane)
                ->pb_get(y, r.left, int16_t(r.right - r.left),
                         out.data() + size_t(y - r.top) * size_t(r.right - r.left));
        return out;
    }

    canvas* c_ = nullptr;
    saved_globals kept_;
};

TEST(SmartBlurSteps, TheFlowIsThirtyTwoTimesTheAmountInAtLeastFourSteps) {
    struct steps_case {
        float amount;
        int32_t steps;
        float size;
    };
    // An amount of 0.2 gives a flow of 6.4, cut into 7 steps of 6.4 / 7, so the count rounds up;
    // 0.05 gives 1.6, where the minimum of 4 makes steps of 0.4.
    const steps_case kCases[] = {
        {0.0f, 4, 0.0f}, {0.05f, 4, 0.4f}, {0.5f, 16, 1.0f}, {1.0f, 32, 1.0f}, {0.2f, 7, 6.4f / 7.0f}};
    for (const steps_case& k : kCases) {
        SCOPED_TRACE(k.amount);
        int32_t n = 0;
        // Neither starting value, 0 steps or size -1, matches a row, so an output left unwritten
        // fails.
        float s = -1;
        smart_blur_steps(k.amount, &n, &s);
        EXPECT_EQ(n, k.steps);
        EXPECT_FLOAT_EQ(s, k.size);
    }
}

// Every pixel of the area is the reference's, its top byte the picture's own; outside the area nothing
// changes.
TEST_F(SmartBlur, EachPixelIsTheReferenceFlow) {
    struct area_case {
        const char* name;
        Rect area;
        float amount;
    };
    // Rect lists top, left, bottom, right, so {0, 5, kHeight, 6} is column 5 alone.
    const area_case kCases[] = {
        {"amount 0 rebuilds the pixels from Y, Cb and Cr", {0, 0, kHeight, kWidth}, 0.0f},
        {"four small steps", {0, 0, kHeight, kWidth}, 0.05f},
        {"sixteen steps of 1", {0, 0, kHeight, kWidth}, 0.5f},
        {"an inner area", {2, 3, 8, 12}, 0.3f},
        {"one column: no gradient across", {0, 5, kHeight, 6}, 0.5f},
        {"one row", {4, 0, 5, kWidth}, 0.5f},
    };
    for (const area_case& k : kCases) {
        SCOPED_TRACE(k.name);
        fill([](int x, int y) { return pixel_at(x, y); });
        const std::vector<uint32_t> whole_before = pixels(Rect{0, 0, kHeight, kWidth});
        const std::vector<uint32_t> before = pixels(k.area);
        ASSERT_EQ(smart_blur_picture(c_, k.area, false, false, true, k.amount), smart_blur_result::done);
        const int w = k.area.right - k.area.left, h = k.area.bottom - k.area.top;
        // The reference sees only the area's own pixels, so a match also shows that the engine
        // takes one-sided differences at the area's border and reads no neighbour beyond it.
        const std::vector<uint32_t> want = reference(before, w, h, k.amount);
        const std::vector<uint32_t> got = pixels(k.area);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << i << std::hex << " got 0x" << got[i] << " want 0x" << want[i];
        const std::vector<uint32_t> whole = pixels(Rect{0, 0, kHeight, kWidth});
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside =
                    y >= k.area.top && y < k.area.bottom && x >= k.area.left && x < k.area.right;
                const size_t i = size_t(y * kWidth + x);
                if (!inside) {
                    ASSERT_EQ(whole[i], whole_before[i]);
                }
                ASSERT_EQ(whole[i] >> 24, whole_before[i] >> 24) << "the top byte stays";
            }
    }
}

// A uniform area has no gradient: each channel stays within the conversion's rounding of its own.
TEST_F(SmartBlur, AFlatAreaKeepsItsColour) {
    for (uint32_t colour : {0x00000000u, 0x80ffffffu, 0x00336699u, 0xff10e040u}) {
        SCOPED_TRACE(colour);
        fill([=](int, int) { return colour; });
        ASSERT_EQ(smart_blur_picture(c_, Rect{0, 0, kHeight, kWidth}, false, false, false, 1.0f),
                  smart_blur_result::done);
        for (uint32_t p : pixels(Rect{0, 0, kHeight, kWidth}))
            for (int shift : {0, 8, 16, 24})
                ASSERT_NEAR(int((p >> shift) & 0xff), int((colour >> shift) & 0xff), shift == 24 ? 0 : 1)
                    << std::hex << p;
    }
}

// Memory refused at each allocation in turn: the run is whole, or the picture is as it was.
TEST_F(SmartBlur, ARunShortOfMemoryLeavesThePicture) {
    fill([](int x, int y) { return pixel_at(x, y); });
    const std::vector<uint32_t> before = pixels(Rect{0, 0, kHeight, kWidth});
    fill([](int x, int y) { return pixel_at(x, y); });
    int refused = 0;
    for (int32_t n = 1; n < 40; ++n) {
        SCOPED_TRACE(n);
        fill([](int x, int y) { return pixel_at(x, y); });
        set_memory_fail_countdown(n);
        const smart_blur_result r =
            smart_blur_picture(c_, Rect{0, 0, kHeight, kWidth}, false, false, false, 0.1f);
        // Cleared before the pixels are read back, so that a refusal can fall only inside the
        // blur.
        set_memory_fail_countdown(0);
        if (r == smart_blur_result::memory) {
            ++refused;
            ASSERT_EQ(pixels(Rect{0, 0, kHeight, kWidth}), before);
        } else {
            ASSERT_EQ(pixels(Rect{0, 0, kHeight, kWidth}), reference(before, kWidth, kHeight, 0.1f));
        }
    }
    // Without one refusal the loop would have passed on successful runs alone and shown nothing
    // about the failing path.
    EXPECT_GT(refused, 0);
}

} // namespace smart_blur_test
