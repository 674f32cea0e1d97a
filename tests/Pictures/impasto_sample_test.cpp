// Impasto as a person sees it: a raised ridge on the canvas, a groove carved by a subtracting layer and
// a plateau laid by a replacing layer, composited with the default light and with two coloured lights,
// written side by side to impasto_depth_rows.png in the build folder. Ridges are lit on the light's side
// and shaded on the other.
#include <cmath>
#include <string>
#include <vector>

#include "pictures_test_support.h"

#include "Platform/Display/headless_presenter.h"
#include "Pictures/impasto_rows.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Strokes/impasto_depth.h"

using namespace pictest;

namespace {

constexpr int16_t kHeight = 120, kWidth = 240;

// A bump of height `lift` across rows centred on `centre`, `half` rows each side.
uint32_t bump(int y, int centre, int half, int lift) {
    const double d = std::abs(y - centre) / double(half);
    return d >= 1 ? 0x8000u : uint32_t(0x8000 + lift * 0.5 * (1 + std::cos(d * M_PI)));
}

int brightness(uint32_t p) {
    return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
}

TEST(ImpastoSample, RidgesAreLitOnTheLightsSide) {
    canvas* c = make_canvas(kHeight, kWidth);
    paint(slot_database(c->image_plane), kWidth, kHeight, [](int, int) { return 0x00A08060u; });
    ASSERT_TRUE(ensure_depth_database(c));
    // Raise: a ridge along row 30.
    paint(slot_database(c->extra_plane), kWidth, kHeight,
          [](int x, int y) { return x < 20 || x >= kWidth - 20 ? 0x8000u : bump(y, 30, 10, 0x600); });
    // Carve: a groove along row 65 by a layer that subtracts its depth.
    picture* carve = make_layer(kHeight, kWidth, 0, 0);
    paint(slot_database(carve->image_plane), kWidth, kHeight, [](int, int) { return 0xFF000000u; });
    ASSERT_TRUE(ensure_depth_database(carve));
    paint(slot_database(carve->extra_plane), kWidth, kHeight,
          [](int x, int y) { return x < 20 || x >= kWidth - 20 ? 0x8000u : bump(y, 65, 10, 0x600); });
    carve->depth_composite_method = 2;
    append(c, carve);
    // Replace: a raised blue plateau where a layer covers, rows 90..110 of the middle.
    picture* plateau = make_layer(kHeight, kWidth, 0, 0);
    paint(slot_database(plateau->image_plane), kWidth, kHeight,
          [](int x, int y) { return y >= 90 && y < 110 && x >= 60 && x < 180 ? 0x003050C0u : 0xFF000000u; });
    ASSERT_TRUE(ensure_depth_database(plateau));
    paint(slot_database(plateau->extra_plane), kWidth, kHeight, [](int, int) { return 0x9000u; });
    plateau->depth_composite_method = 3;
    append(c, plateau);

    c->lighting = new_surface_lighting();
    ASSERT_TRUE(lighting_ready(c->lighting));
    c->impasto_shown = 1;

    std::vector<uint32_t> sheet(size_t(kHeight) * kWidth * 2);
    auto render = [&](int panel) {
        reset_composite_cache();
        for (int16_t y = 0; y < kHeight; ++y)
            composite_canvas_row(c, y, 0, kWidth, &sheet[size_t(y) * kWidth * 2 + size_t(panel) * kWidth],
                                 false);
    };
    auto at = [&](int panel, int x, int y) {
        return sheet[size_t(y) * kWidth * 2 + size_t(panel) * kWidth + x];
    };
    render(0);
    // The default light comes from the upper left: the ridge's upper slope is lit, its lower shaded;
    // the groove the other way round; the plateau's upper edge is lit.
    EXPECT_GT(brightness(at(0, 120, 25)), brightness(at(0, 120, 35)));
    EXPECT_LT(brightness(at(0, 120, 60)), brightness(at(0, 120, 70)));
    EXPECT_GT(brightness(at(0, 120, 90)), brightness(at(0, 120, 110)));
    EXPECT_GT(brightness(at(0, 20, 30)), brightness(at(0, kWidth - 20, 30)))
        << "the ridge's left end faces the light";

    // Two coloured lights: red from the top, blue from the bottom.
    SurfaceLighting* l = c->lighting;
    l->light_count = 0;
    lighting_add_light(l, 1.0f, 0, 1, 0.6f, 1.0f, 0.2f, 0.1f, 3);
    lighting_add_light(l, 1.0f, 0, -1, 0.6f, 0.1f, 0.3f, 1.0f, 3);
    ASSERT_TRUE(lighting_build_table(l));
    render(1);
    const uint32_t upper = at(1, 120, 25), lower = at(1, 120, 35);
    EXPECT_GT((upper >> 16) & 0xFF, (lower >> 16) & 0xFF) << "red on the slope facing up";
    EXPECT_GT(lower & 0xFF, upper & 0xFF) << "blue on the slope facing down";

    const std::string path = std::string(GESSARY_BUILD_DIR) + "/impasto_depth_rows.png";
    EXPECT_TRUE(display::write_png_file(path, sheet.data(), kWidth * 2, kHeight, kWidth * 2));
    dispose_layer(c);
}

} // namespace
