// A sheet of sample strokes, one per computed dab type (columns) and method (rows), painted through
// the engine's stroke calls and written as brush_samples.png in the build folder for a person to look
// at. Mask methods change the canvas mask, shown here as a grey veil; the wet paint methods lay wet
// paint, shown over the image (the eraser lifting a band of it). Below them a row per brush tool,
// then a row per liquid ink dab type on a liquid ink layer of its own, rendered over paper: ink plus
// colour, softened, presoftened, and ink over a stroke of resist.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Brushes/captured_dab.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Platform/Display/headless_presenter.h"
#include "WetMedia/liquid_ink_layer.h"
#include "dab_test_support.h"
#include "support/engine_stroke.h"

namespace {

using namespace dabtest;

constexpr int kCellW = 150, kCellH = 56;
constexpr int16_t kMethods[] = {1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                19, 20, 21, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37};
constexpr int kMethodRows = sizeof(kMethods) / sizeof(kMethods[0]);
// Below the methods, a row per brush tool, painted with the cover method: plain, with the pen tilted
// toward a bearing, with more flow and load, and over stripes of colour for the tools that move or
// mix the paint they cross.
constexpr int32_t kTools[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 23};
constexpr int kRows = kMethodRows + sizeof(kTools) / sizeof(kTools[0]);
constexpr int kCols = 4;
constexpr int kInkRows = dab_liquid_ink_airbrush - dab_liquid_ink_camel_hair + 1;
constexpr int16_t kInkKinds[kCols] = {ink_plus_color, ink_soften_ink_plus_color,
                                      ink_presoftened_ink_plus_color, ink_plus_color};
constexpr uint32_t kPaper = 0x00F4F0E6;

bool is_mask_method(int16_t pen) {
    return pen >= 28 && pen <= 33;
}

// The wet paint rows lay their paint into the canvas's wet-paint plane, shown over the sheet as the
// compositor shows it; the wet eraser's row starts under a band of wet paint for it to lift.
constexpr uint32_t kWetBand = 0x40C06030;
int row_of_method(int16_t pen) {
    for (int row = 0; row < kMethodRows; ++row)
        if (kMethods[row] == pen) return row;
    return -1;
}
bool in_wet_band(int y) {
    return y / kCellH == row_of_method(pen_wet_paint_remove_density) &&
           std::abs(y % kCellH - kCellH / 2) < 14;
}

uint32_t background(int x, int y) {
    if (y / kCellH >= kMethodRows) {
        // Tool rows: white paper, the last column striped in yellow and red.
        if (x / kCellW == kCols - 1 && (x % 30) < 12) return (x / 30) % 2 ? 0x00E02020 : 0x00F0D020;
        return 0x00FFFFFF;
    }
    // A pale blend of colours, so that erasing, density and colour changes show; the mask rows start
    // half masked, so that painting either way shows.
    uint32_t r = 150 + (x * 3 % 100), g = 170 + (y * 2 % 80), b = 200 - ((x + y) % 60);
    uint32_t top = is_mask_method(kMethods[y / kCellH]) ? 0x80 : 0;
    return (top << 24) | (r << 16) | (g << 8) | b;
}

void paint_stroke(int col, int row, float tilt = 0.0f, float bearing = 0.0f) {
    float x0 = static_cast<float>(col * kCellW + 18), y0 = static_cast<float>(row * kCellH + kCellH / 2);
    StrokeParams params{};
    paint_engine_stroke(61, params, [&](int i) {
        float t = static_cast<float>(i) / 60.0f;
        float x = x0 + t * (kCellW - 36), y = y0 + 12.0f * std::sin(t * 6.2831853f);
        BrushSavePnt p = pen_sample(x, y, 0.4f + 0.6f * std::sin(t * 3.14159f));
        p.tilt = static_cast<int32_t>(tilt * 65536.0f);
        p.bearing = static_cast<int32_t>(bearing * 65536.0f);
        return p;
    });
}

// A straight stroke of even pressure across a cell.
void paint_line(float x0, float y0, float x1, float y1) {
    StrokeParams params{};
    paint_engine_stroke(41, params, [&](int i) {
        float t = static_cast<float>(i) / 40.0f;
        return pen_sample(x0 + t * (x1 - x0), y0 + t * (y1 - y0), 1.0f);
    });
}

// One liquid ink layer a row high, each column's stroke laid with the column's ink kind; column 3 first
// lays a slanting stroke of resist that the ink stroke crosses. Returns the rendered layer's pixels.
std::vector<uint32_t> ink_row(int32_t dab_type, int width) {
    const Rect area{0, 0, kCellH, static_cast<int16_t>(width)};
    liquid_ink_layer* layer = new_liquid_ink_layer(nullptr, &area);
    EXPECT_NE(layer, nullptr);
    if (layer == nullptr) return {};
    picture_holder hold(layer);
    World& w = world();
    for (int col = 0; col < kCols; ++col) {
        set_variant(dab_type, pen_opacity, 9.0f, profile_flat);
        BrushVariant& v = w.variant;
        v.stroke_type = stroke_single;
        v.advance = 0.12f;
        v.feature_size = 3.0f;
        v.bristle_fraction = 0.7f;
        v.radius_animator = 4; // pressure
        v.opacity_animator = v.angle_animator = 1;
        v.base_angle = 0.5f;
        v.opacity = 0.8f;
        v.volume = 0.6f;
        v.smoothness = 0.6f;
        v.liquid_ink_type = kInkKinds[col];
        EXPECT_EQ(rebuild(), 0);
        set_brush_state_opacity(static_cast<Fixed>(v.opacity * 65536.0f));
        w.main_colour = col == 1 ? 0x00802010 : 0x00203090;
        target(layer);
        if (col == 3) {
            v.liquid_ink_type = ink_resist;
            const float x = static_cast<float>(col * kCellW + 60);
            paint_line(x, 2.0f, x + 30.0f, kCellH - 2.0f);
            v.liquid_ink_type = kInkKinds[col];
        }
        paint_stroke(col, 0);
    }
    render_liquid_ink_rect(layer, nullptr);
    std::vector<uint32_t> out(static_cast<size_t>(width) * kCellH);
    for (int y = 0; y < kCellH; ++y)
        db_of(layer)->pb_get(static_cast<short>(y), 0, static_cast<short>(width),
                             out.data() + static_cast<size_t>(y) * width);
    return out;
}

// The ink over paper: the top byte is 255 less the ink's cover.
uint32_t over_paper(uint32_t ink) {
    const uint32_t cover = 255 - (ink >> 24);
    uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8)
        out |= ((((ink >> s) & 0xFF) * cover + ((kPaper >> s) & 0xFF) * (255 - cover)) / 255) << s;
    return out;
}

// A row of one brush tool.
void paint_tool_row(int row, int32_t type) {
    World& w = world();
    for (int col = 0; col < kCols; ++col) {
        set_variant(type, pen_opacity, 9.0f, profile_soft_round);
        BrushVariant& v = w.variant;
        v.stroke_type = stroke_single;
        v.advance = 0.08f;
        v.feature_size = 3.0f;
        v.flow = col == 2 ? 900.0f : 300.0f;
        v.spread = 1.0f;
        v.opacity = col >= 2 ? 1.0f : 0.8f;
        v.grain = 1.0f;
        v.oil_load = col == 2 ? 0.9f : 0.35f;
        v.oil_viscosity = 0.2f;
        v.oil_blend = 0.25f;
        v.oil_bristling = 1.0f;
        v.oil_clumpiness = 0.25f;
        v.oil_wetness = 0.5f;
        v.oil_trailoff = 0.5f;
        v.oil_profile = profile_soft_round;
        ASSERT_EQ(rebuild(), 0) << type;
        set_brush_state_opacity(static_cast<Fixed>(v.opacity * 65536.0f));
        w.main_colour = 0x00203090;
        paint_stroke(col, row, col == 1 ? 0.8f : 0.0f, col == 1 ? 0.25f : 0.0f);
    }
}

TEST(DabSamples, SheetOfEveryDabTypeAndMethod) {
    const int width = kCols * kCellW, height = kRows * kCellH;
    canvas* c = make_canvas(static_cast<int16_t>(height), static_cast<int16_t>(width), 0x00FFFFFF);
    ASSERT_NE(c, nullptr);
    picture_holder hold(c);
    fill(c, background);
    canvas* source = make_canvas(static_cast<int16_t>(height), static_cast<int16_t>(width), 0);
    picture_holder hold_source(source);
    fill(source, [](int x, int y) {
        return static_cast<uint32_t>((x * 7) % 256) << 16 | static_cast<uint32_t>((y * 5) % 256) << 8 | 0x60u;
    });
    // A ring for the captured dab.
    std::vector<uint8_t> ring(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float d = std::hypot(x - 15.5f, y - 15.5f);
            ring[static_cast<size_t>(y) * 32 + x] = d > 9.0f && d < 15.0f ? 255 : 0;
        }
    ASSERT_TRUE(set_captured_dab(ring.data(), 32, 32));
    World& w = world();
    w.context.slot[ctx_captured_dab_rows] = &captured_dab_rows;
    w.context.slot[ctx_captured_dab_cols] = &captured_dab_cols;
    w.functions.read_captured_dab = &read_captured_dab;
    ASSERT_TRUE(ensure_wet_paint(c));
    IPictureDatabase* wet = slot_database(c->aux_plane);
    {
        const std::vector<uint32_t> band(static_cast<size_t>(width), kWetBand);
        for (int y = 0; y < height; ++y)
            if (in_wet_band(y)) wet->pb_put(static_cast<short>(y), 0, static_cast<short>(width), band.data());
        c->wet_paint->SetWetRect(Rect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)});
    }

    for (int row = 0; row < kMethodRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            set_variant(col, kMethods[row], 9.0f, col == 0 ? profile_soft_round : profile_flat);
            BrushVariant& v = w.variant;
            v.stroke_type = stroke_single;
            v.advance = 0.12f;
            v.resat = 1.0f;
            v.feature_size = 4.0f; // bristles far enough apart to streak
            v.bristle_fraction = 0.7f;
            v.radius_animator = 4; // pressure
            v.opacity_animator = v.angle_animator = v.grain_animator = 1;
            v.thinness = col == 0 ? 0.6f : 1.0f;
            v.base_angle = 0.5f;
            v.opacity = kMethods[row] == pen_subtractive ? 0.3f : 0.8f;
            v.grain = 0.55f;
            ASSERT_EQ(rebuild(), 0);
            set_brush_state_opacity(static_cast<Fixed>(v.opacity * 65536.0f));
            set_brush_state_grain(static_cast<Fixed>(v.grain * 65536.0f));
            w.grain = [](int r, int k) {
                return static_cast<uint8_t>(127.5 + 127.5 * std::sin(r * 0.9) * std::cos(k * 0.7 + r * 0.3));
            };
            w.clone_source = source;
            refigure_clone_mapping();
            w.main_colour = is_mask_method(kMethods[row]) ? 0x00000000 : 0x00203090;
            target(c);
            paint_stroke(col, row);
        }
    }
    w.functions.read_captured_dab = nullptr;
    clear_captured_dab();
    w.grain = nullptr;
    for (int row = kMethodRows; row < kRows; ++row)
        paint_tool_row(row, kTools[row - kMethodRows]);

    // Every cell shows its stroke.
    std::vector<uint32_t> sheet(static_cast<size_t>(width) * height);
    std::vector<uint32_t> wet_sheet(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = sheet.data() + static_cast<size_t>(y) * width;
        uint32_t* wet_row = wet_sheet.data() + static_cast<size_t>(y) * width;
        db_of(c)->pb_get(static_cast<short>(y), 0, static_cast<short>(width), row);
        wet->pb_get(static_cast<short>(y), 0, static_cast<short>(width), wet_row);
    }
    EXPECT_EQ(sheet, [&] {
        std::vector<uint32_t> plain(sheet.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (row_of_method(pen_grain_wet_paint_subtractive) <= y / kCellH && y / kCellH < kMethodRows)
                    plain[static_cast<size_t>(y) * width + x] = background(x, y);
                else
                    plain[static_cast<size_t>(y) * width + x] = sheet[static_cast<size_t>(y) * width + x];
        return plain;
    }()) << "the wet paint rows leave the image as it was";
    for (int y = 0; y < height; ++y)
        c->wet_paint->ApplyWetPaint(sheet.data() + static_cast<size_t>(y) * width,
                                    wet_sheet.data() + static_cast<size_t>(y) * width,
                                    static_cast<short>(width), 0x10000);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            int changed = 0;
            for (int y = row * kCellH; y < (row + 1) * kCellH; ++y)
                for (int x = col * kCellW; x < (col + 1) * kCellW; ++x) {
                    const size_t at = static_cast<size_t>(y) * width + x;
                    // The wet eraser's mark is what it lifted of the band.
                    if (row < kMethodRows && kMethods[row] == pen_wet_paint_remove_density)
                        changed += wet_sheet[at] != (in_wet_band(y) ? kWetBand : 0u);
                    else
                        changed += sheet[at] != background(x, y);
                }
            // A single-pixel stroke is a line; bandpass of a single pixel has no rim to paint.
            if (row >= kMethodRows) {
                // The knife moves paint only where there is some to move.
                const bool moves_only = kTools[row - kMethodRows] == dab_palette_knife;
                if (moves_only && col != kCols - 1) {
                    EXPECT_EQ(changed, 0) << "tool " << kTools[row - kMethodRows];
                } else {
                    EXPECT_GT(changed, 400) << "tool " << kTools[row - kMethodRows];
                }
                continue;
            }
            int least = col != dab_single_pixel ? 400 : (kMethods[row] == pen_bandpass_subtractive ? -1 : 20);
            EXPECT_GT(changed, least) << "method " << kMethods[row] << " dab type " << col;
        }
    }
    // The mask shows as a veil.
    for (uint32_t& p : sheet) {
        uint32_t m = p >> 24, out = 0;
        for (int s = 0; s <= 16; s += 8)
            out |= (((p >> s) & 0xFF) * (510 - m) / 510) << s;
        p = out;
    }
    // The liquid ink rows: every cell inks, the resist leaves a gap in the stroke that crosses it.
    for (int row = 0; row < kInkRows; ++row) {
        const std::vector<uint32_t> ink = ink_row(dab_liquid_ink_camel_hair + row, width);
        ASSERT_EQ(ink.size(), static_cast<size_t>(width) * kCellH);
        int inked[kCols] = {};
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t p = ink[static_cast<size_t>(y) * width + x];
                inked[x / kCellW] += (p >> 24) < 0x80;
                sheet.push_back(over_paper(p));
            }
        for (int col = 0; col < kCols; ++col)
            EXPECT_GT(inked[col], 300)
                << "liquid ink dab type " << dab_liquid_ink_camel_hair + row << " column " << col;
        EXPECT_LT(inked[3], inked[0]) << "the resist keeps part of the stroke out";
    }
    std::string path = std::string(GESSARY_BUILD_DIR) + "/brush_samples.png";
    ASSERT_TRUE(display::write_png_file(path, sheet.data(), width, height + kInkRows * kCellH, width));
}

} // namespace
