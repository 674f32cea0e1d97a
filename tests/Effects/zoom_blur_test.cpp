// Zoom blur: each pixel against the ray worked in the test (the near and far points, the sample count,
// the samples' mean), zooming in and out, amount 0 keeping the picture, a layer whose samples carry no
// coverage made transparent, a stop or a shortage leaving the picture as it was; "zoom_blur" compiling
// held to its ranges, printing its centre with four decimals and storing its settings only, cut tokens
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/general_prefs.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Effects/zoom_blur.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/subpixel_sampling.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/channel_list.h"
#include "effect_document_hash.h"
#include "support/dialog_input.h"
#include "support/document_state.h"
#include "support/dialog_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace zoom_blur_test {

constexpr int16_t kHeight = 12, kWidth = 16;

uint32_t pixel_at(int x, int y) {
    return uint32_t((x * 3 + y) & 0xff) << 24 | uint32_t((x * 17) & 0xff) << 16 |
           uint32_t((y * 21) & 0xff) << 8 | uint32_t((x * y * 5) & 0xff);
}

// The ray of pixel (x, y) as the settings make it, sampled with the pictures' 12-bit sampler; the plain
// mode's pixel.
uint32_t reference_pixel(picture* pic, const zoom_blur_params& p, int x, int y, uint32_t own) {
    const double t = 1.0 - p.amount;
    const int32_t near = p.zoom_in ? int32_t(t * 65536 + 0.5) : 0x10000;
    const int32_t far = p.zoom_in ? 0x10000 : t < 0.1 ? 0xA0000 : int32_t(65536 / t + 0.5);
    const int32_t px = x * 65536 + 0x8000, py = y * 65536 + 0x8000;
    const int32_t dx = px - p.cen_x, dy = py - p.cen_y;
    const int32_t nx = p.cen_x + fixed_mul(dx, near), ny = p.cen_y + fixed_mul(dy, near);
    const int32_t fx = p.cen_x + fixed_mul(dx, far), fy = p.cen_y + fixed_mul(dy, far);
    int32_t n = (fast_distance(nx - fx, ny - fy) + 0x8000) >> 16;
    n = std::max(std::min(n, 120), 2);
    const int32_t sx = (fx - nx) / n, sy = (fy - ny) / n;
    int64_t sum[3] = {0, 0, 0};
    for (int32_t i = 0; i < n; ++i) {
        uint16_t c[4] = {};
        sample_picture_argb_fine(pic, nx + i * sx, ny + i * sy, c);
        for (int k = 0; k < 3; ++k)
            sum[k] += c[k];
    }
    const auto mean = [&](int64_t s) { return uint32_t((((s + n / 2) / n) + 8) >> 4); };
    return (own & 0xff000000u) | mean(sum[0]) << 16 | mean(sum[1]) << 8 | mean(sum[2]);
}

class ZoomBlur : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("zoom_blur")); }
    void SetUp() override {
        kept_.keep(current_canvas, zoom_blur_settings);
        set_alerts_silenced(true);
        ASSERT_NO_FATAL_FAILURE(scripts_.start("zoom_blur"));
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        fill(c_, [](int x, int y) { return pixel_at(x, y); });
        sync_channel_list();
    }
    void TearDown() override {
        dispose_test_canvas(c_);
        scripts_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        set_alerts_silenced(false);
        kept_.put_back();
    }
    template <typename F> static void fill(picture* p, F f) { document_state::set_pixels(p, f); }
    static std::vector<uint32_t> pixels_of(picture* p) { return document_state::pixels_of(p); }

    canvas* c_ = nullptr;
    pictest::layer_scripts scripts_;
    dialog_layer layer_;
    saved_globals kept_;
    int16_t resources_ = -1;
};

TEST(ZoomBlurScales, NearAndFarOfTheAmountAndDirection) {
    struct scale_case {
        double amount;
        bool in;
        int32_t near, far;
    };
    const scale_case kCases[] = {
        {0.0, true, 0x10000, 0x10000},   {0.25, true, 0xC000, 0x10000},  {1.0, true, 0, 0x10000},
        {0.0, false, 0x10000, 0x10000},  {0.5, false, 0x10000, 0x20000}, {0.9, false, 0x10000, 655360},
        {0.95, false, 0x10000, 0xA0000}, {1.0, false, 0x10000, 0xA0000},
    };
    for (const scale_case& k : kCases) {
        SCOPED_TRACE(k.amount);
        zoom_blur_params p;
        p.amount = k.amount;
        p.zoom_in = k.in ? 1 : 0;
        int32_t near = 0, far = 0;
        zoom_blur_scales(p, &near, &far);
        EXPECT_EQ(near, k.near);
        EXPECT_NEAR(far, k.far, 1);
    }
}

// Plain mode on the canvas: every pixel is its ray's mean, with its own top byte; amount 0 samples the
// pixel itself.
TEST_F(ZoomBlur, EachPixelIsItsRaysMean) {
    struct ray_case {
        const char* name;
        double amount;
        bool in;
        int32_t cx, cy;
    };
    const ray_case kCases[] = {
        {"amount 0 keeps the picture", 0.0, true, 8 << 16, 6 << 16},
        {"zoom in towards the middle", 0.3, true, 8 << 16, 6 << 16},
        {"zoom in towards a corner", 0.8, true, 0, 0},
        {"zoom out from the middle", 0.5, false, (7 << 16) + 0x4000, 5 << 16},
        {"zoom out at the far scale's top", 0.97, false, 3 << 16, 9 << 16},
        {"a centre outside the picture", 0.2, true, -20 << 16, 40 << 16},
    };
    const std::vector<uint32_t> source = pixels_of(c_);
    for (const ray_case& k : kCases) {
        SCOPED_TRACE(k.name);
        fill(c_, [](int x, int y) { return pixel_at(x, y); });
        zoom_blur_settings = zoom_blur_params{k.amount, uint8_t(k.in ? 1 : 0), k.cx, k.cy};
        std::vector<uint32_t> want(source.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                want[size_t(y * kWidth + x)] =
                    reference_pixel(c_, zoom_blur_settings, x, y, source[size_t(y * kWidth + x)]);
        ASSERT_EQ(zoom_blur_render(c_, Rect{0, 0, kHeight, kWidth}, false, false), zoom_blur_result::done);
        const std::vector<uint32_t> got = pixels_of(c_);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << i << std::hex << " got 0x" << got[i] << " want 0x" << want[i];
        if (k.amount == 0.0) {
            EXPECT_EQ(got, source);
        }
    }
}

// A layer made with margins that picks up colour, Preserve Transparency off: colours weighted by coverage;
// where every sample is empty the pixel becomes fully transparent.
TEST_F(ZoomBlur, ALayerWhoseSamplesHaveNoCoverageBecomesTransparent) {
    picture* layer = create_layer_in_rect(c_, 0, 0, kWidth, kHeight, false, false, 0xFF000000u);
    ASSERT_NE(layer, nullptr);
    layer->tile_aligned = 1;
    layer->pick_up_color = 1;
    layer->preserve_transparency = 0;
    const uint8_t kept_preserve = general_prefs.u8(prefs_offset::preserve_transparency);
    general_prefs.set_u8(prefs_offset::preserve_transparency, 0);
    // Empty everywhere (top byte 255), a covered red block in the canvas's lower right; the layer's plane
    // reaches past the canvas on every side.
    const int ox = layer->origin_h, oy = layer->origin_v;
    fill(layer, [=](int x, int y) { return x + ox >= 10 && y + oy >= 8 ? 0x00ff0000u : 0xff123456u; });
    zoom_blur_settings = zoom_blur_params{0.2, 1, 0, 0};
    const Rect on_canvas{int16_t(-oy), int16_t(-ox), int16_t(kHeight - oy), int16_t(kWidth - ox)};
    ASSERT_EQ(zoom_blur_render(layer, on_canvas, false, false), zoom_blur_result::done);
    const std::vector<uint32_t> got = pixels_of(layer);
    const auto at = [&](int x, int y) { return got[size_t((y - oy) * layer->width + (x - ox))]; };
    EXPECT_EQ(at(1, 1), 0xff000000u) << "no sample has coverage";
    EXPECT_EQ(at(15, 11), 0x00ff0000u) << "covered red stays red";
    general_prefs.set_u8(prefs_offset::preserve_transparency, kept_preserve);
}

// Escape waiting, or memory refused: nothing changes.
TEST_F(ZoomBlur, AStopOrAShortageLeavesThePicture) {
    layer_.start();
    load_standard_dialog_filter();
    const std::vector<uint32_t> before = pixels_of(c_);
    zoom_blur_settings = zoom_blur_params{0.5, 1, 8 << 16, 6 << 16};
    dialog_input::press_escape();
    EXPECT_EQ(zoom_blur_render(c_, Rect{0, 0, kHeight, kWidth}, false, false), zoom_blur_result::stopped);
    (void)check_user_abort();
    set_user_abort_latched(false);
    EXPECT_EQ(pixels_of(c_), before);
    layer_.stop();
    int refused = 0;
    for (int32_t n = 1; n < 8; ++n) {
        set_memory_fail_countdown(n);
        const zoom_blur_result r = zoom_blur_render(c_, Rect{0, 0, kHeight, kWidth}, false, false);
        set_memory_fail_countdown(0);
        if (r != zoom_blur_result::memory) break;
        ++refused;
        EXPECT_EQ(pixels_of(c_), before) << n;
    }
    EXPECT_GT(refused, 0);
}

// Compile holds the amount and the direction to their ranges and takes the centre as written; the text
// prints the centre with four decimals and compiles back; playing stores the settings and changes no
// pixel.
TEST_F(ZoomBlur, TheScriptCommandStoresItsSettingsOnly) {
    const int16_t id = scripts_.compile("zoom_blur amount 1.5 in 3 cen_x -20 cen_y 7.25\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.bytes_of(id).size(), 30u);
    const std::string printed = scripts_.printed(id);
    EXPECT_EQ(printed, "zoom_blur amount  1.00000 in 1 cen_x -20.0000 cen_y 7.2500\n");
    const int16_t again = scripts_.compile(printed);
    ASSERT_GE(again, 0);
    EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
    const uint64_t before = effect_hash::hash_of(c_);
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(effect_hash::hash_of(c_), before);
    EXPECT_EQ(zoom_blur_settings.amount, 1.0);
    EXPECT_EQ(zoom_blur_settings.zoom_in, 1);
    // A real becomes 16.16 as value x 65536 + 0.5 truncated toward zero.
    EXPECT_EQ(zoom_blur_settings.cen_x, -20 * 65536 + 1);
    EXPECT_EQ(zoom_blur_settings.cen_y, int32_t(7.25 * 65536));

    // Cut at every length: refused, the settings as they were.
    constexpr int16_t kCutId = 30000;
    const std::vector<uint8_t> good =
        scripts_.bytes_of(scripts_.compile("zoom_blur amount 0.25 in 0 cen_x 3 cen_y 4\n"));
    ASSERT_EQ(good.size(), 30u);
    const zoom_blur_params kept = zoom_blur_settings;
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(
            scripts_.ref, kCutId, std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(n))));
        (void)scripts_.play(kCutId);
        stored_scripts::remove_stored(scripts_.ref, kCutId);
        EXPECT_EQ(std::memcmp(&zoom_blur_settings, &kept, sizeof kept), 0);
        EXPECT_EQ(effect_hash::hash_of(c_), before);
    }
}

} // namespace zoom_blur_test
