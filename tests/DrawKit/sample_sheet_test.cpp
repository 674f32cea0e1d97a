// The drawing kit's sample sheet: text, filled and stroked shapes, the composite methods, the blurs and
// gradient ramps, all drawn through the kit into one 32-bit map and written as drawing-kit/sheet.png in
// the build folder for a person to look at. The test itself checks only that each band was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DrawKit/blur_margins.h"
#include "DrawKit/fixed_matrix.h"
#include "DrawKit/gradient_ramp.h"
#include "DrawKit/kit_memory.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape.h"
#include "DrawKit/shape_rendering.h"
#include "Platform/Display/headless_presenter.h"
#include "sample_sheet.h"

namespace {

constexpr int32_t kSheetWidth = 1280;
constexpr int32_t kSheetHeight = 1800;
constexpr int32_t kOne = 0x10000;
constexpr uint32_t kPaper = 0x00ffffff;
constexpr uint32_t kInk = 0x00202020;

// The bands, top to bottom.
constexpr LongRect kTextBand{0, 0, kSheetWidth, 420};
constexpr LongRect kStrokeBand{0, 420, kSheetWidth, 720};
constexpr LongRect kFillBand{0, 720, kSheetWidth, 900};
constexpr LongRect kCompositeBand{0, 900, kSheetWidth, 1210};
constexpr LongRect kBlurBand{0, 1210, kSheetWidth, 1530};
constexpr LongRect kGradientBand{0, 1530, kSheetWidth, kSheetHeight};

FixedPoint px(double x, double y) {
    return {Fixed(std::lround(x * kOne)), Fixed(std::lround(y * kOne))};
}
LongRect px_rect(double l, double t, double r, double b) {
    const FixedPoint a = px(l, t), c = px(r, b);
    return {a.h, a.v, c.h, c.v};
}
FixedMatrix identity() {
    FixedMatrix m;
    m.SetIdentity();
    return m;
}
// A turn by angle (radians) about (cx, cy), in pixels.
FixedMatrix rotation(double angle, double cx, double cy) {
    const double c = std::cos(angle), s = std::sin(angle);
    FixedMatrix m;
    m.Set(Fixed(std::lround(c * kOne)), Fixed(std::lround(s * kOne)), Fixed(std::lround(-s * kOne)),
          Fixed(std::lround(c * kOne)), Fixed(std::lround((cx - c * cx + s * cy) * kOne)),
          Fixed(std::lround((cy - s * cx - c * cy) * kOne)));
    return m;
}

struct Point {
    double x, y;
};

std::unique_ptr<CShape> path(const std::vector<Point>& points, bool closed) {
    auto s = std::make_unique<CShape>();
    s->BeginPath();
    s->MoveTo(px(points[0].x, points[0].y));
    for (size_t i = 1; i < points.size(); ++i)
        s->LineTo(px(points[i].x, points[i].y));
    if (closed) s->ClosePath();
    s->ComputeBounds();
    return s;
}

std::vector<Point> star(double cx, double cy, double r, double r_in, int tips, int step = 1) {
    std::vector<Point> out;
    const int n = r_in > 0 ? 2 * tips : tips;
    for (int i = 0; i < n; ++i) {
        const double a = -std::numbers::pi / 2 + i * step * 2 * std::numbers::pi / n;
        const double rr = (r_in > 0 && i % 2) ? r_in : r;
        out.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return out;
}

// The sheet and what draws into it.
struct Sheet {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSheetWidth) * kSheetHeight, kPaper);
    CPixmap map;
    CScanConverter converter;
    LongRect whole{0, 0, kSheetWidth, kSheetHeight};

    Sheet() { map.DescribePixels(pixels.data(), kSheetWidth, kSheetHeight, 32); }

    void rect(double l, double t, double r, double b, uint32_t color, int32_t amount = kOne,
              int16_t method = kCompositeNormal) {
        fill_fixed_rect(&converter, px_rect(l, t, r, b), color, amount, uint16_t(method), identity(), map,
                        whole);
    }
    void oval(double l, double t, double r, double b, uint32_t color, int32_t amount = kOne,
              int16_t method = kCompositeNormal, const FixedMatrix& m = identity(),
              const LongRect* clip = nullptr) {
        fill_fixed_oval(&converter, px_rect(l, t, r, b), color, amount, uint16_t(method), m, map,
                        clip ? *clip : whole);
    }
    void fill(CShape& s, uint32_t color, const FixedMatrix& m = identity()) {
        s.fill_color = color;
        s.fill_opacity = kOne;
        fill_shape(&converter, s, kCompositeNormal, m, map, whole, 0, 0, 0);
    }
    void stroke(CShape& s, double width, uint8_t cap, uint8_t join, double limit, uint32_t color) {
        s.flags |= kShapeStroked;
        s.stroke_width = Fixed(std::lround(width * kOne));
        s.line_styles = uint8_t(cap | join << 4);
        s.miter_limit = Fixed(std::lround(limit * kOne));
        s.stroke_color = color;
        s.stroke_opacity = kOne;
        s.ComputeBounds();
        stroke_shape(&converter, s, kCompositeNormal, identity(), map, whole, 0, 0, 0);
    }
    // The path itself as a hairline over its stroke.
    void centre_line(const std::vector<Point>& points, bool closed) {
        auto s = path(points, closed);
        stroke(*s, 1.0, kCapButt, kJoinMiter, 4, 0x00e03030);
    }
    // A number in seven-segment figures of height h, its top-left corner at (x, y).
    void number(int value, double x, double y, double h, uint32_t color) {
        static const uint8_t kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
        const std::string digits = std::to_string(value);
        const double w = h / 2, t = h / 8;
        for (char ch : digits) {
            const uint8_t seg = kSegments[ch - '0'];
            const double mid = y + h / 2;
            if (seg & 0x01) rect(x, y, x + w, y + t, color);                 // top
            if (seg & 0x02) rect(x + w - t, y, x + w, mid, color);           // upper right
            if (seg & 0x04) rect(x + w - t, mid, x + w, y + h, color);       // lower right
            if (seg & 0x08) rect(x, y + h - t, x + w, y + h, color);         // bottom
            if (seg & 0x10) rect(x, mid, x + t, y + h, color);               // lower left
            if (seg & 0x20) rect(x, y, x + t, mid, color);                   // upper left
            if (seg & 0x40) rect(x, mid - t / 2, x + w, mid + t / 2, color); // middle
            x += w + t * 1.5;
        }
    }
    // A pixel map of the sheet's own pixels inside r.
    void view(const LongRect& r, CPixmap& out) const { map.SubPixmap(whole, r, out); }
    // Pixels of r that are not paper.
    int64_t drawn(const LongRect& r) const {
        int64_t n = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                n += (pixels[size_t(y) * kSheetWidth + size_t(x)] & 0x00ffffff) != kPaper;
        return n;
    }
};

// Every cap with every join on a zigzag, the miter limit either side of a sharp corner, and closed paths.
void draw_stroke_band(Sheet& sheet, const LongRect& band) {
    const uint8_t caps[3] = {kCapButt, kCapRound, kCapSquare};
    const uint8_t joins[3] = {kJoinMiter, kJoinRound, kJoinBevel};
    double x = band.left + 20;
    const double top = band.top + 24;
    for (uint8_t join : joins)
        for (uint8_t cap : caps) {
            const std::vector<Point> zig = {
                {x + 18, top + 96}, {x + 44, top + 12}, {x + 70, top + 84}, {x + 104, top + 30}};
            auto s = path(zig, false);
            sheet.stroke(*s, 16, cap, join, 4, 0x00305090);
            sheet.centre_line(zig, false);
            x += 138;
        }
    // Second row: a 20 degree corner under miter limits 4 (cut to a bevel) and 12 (pointed), a thin and
    // a wide closed outline with each join, and a curve.
    const double row = band.top + 160;
    x = band.left + 20;
    for (double limit : {4.0, 12.0}) {
        const double a = 20 * std::numbers::pi / 180;
        const std::vector<Point> corner = {{x + 10, row + 110},
                                           {x + 110, row + 110},
                                           {x + 110 - 100 * std::cos(a), row + 110 - 100 * std::sin(a)}};
        auto s = path(corner, false);
        sheet.stroke(*s, 14, kCapButt, kJoinMiter, limit, 0x00308050);
        sheet.centre_line(corner, false);
        x += 160;
    }
    for (uint8_t join : joins) {
        const std::vector<Point> pentagon = star(x + 60, row + 62, 50, 0, 5);
        auto s = path(pentagon, true);
        sheet.stroke(*s, 12, kCapButt, join, 10, 0x00904080);
        sheet.centre_line(pentagon, true);
        x += 140;
    }
    // A closed star and an open wave of curves, both thin and anti-aliased.
    auto star_outline = path(star(x + 60, row + 60, 56, 22, 6), true);
    sheet.stroke(*star_outline, 2.5, kCapButt, kJoinMiter, 4, 0x00202020);
    x += 140;
    CShape wave;
    wave.BeginPath();
    wave.MoveTo(px(x, row + 60));
    for (int i = 0; i < 3; ++i) {
        const double x0 = x + i * 70;
        wave.CurveTo(px(x0 + 25, row + 5), px(x0 + 45, row + 115), px(x0 + 70, row + 60));
    }
    wave.ComputeBounds();
    sheet.stroke(wave, 6, kCapRound, kJoinRound, 4, 0x00c06020);
    CShape hair;
    hair.BeginPath();
    hair.MoveTo(px(x, row + 80));
    hair.CurveTo(px(x + 60, row - 10), px(x + 150, row + 150), px(x + 210, row + 20));
    hair.ComputeBounds();
    sheet.stroke(hair, 1, kCapButt, kJoinRound, 4, 0x00202020);
}

// Filled figures: stars by both rules, a ring with a hole, ovals and quadrilaterals, curves.
void draw_fill_band(Sheet& sheet, const LongRect& band) {
    const double top = band.top + 20;
    double x = band.left + 20;
    auto nonzero = path(star(x + 70, top + 70, 68, 0, 5, 2), true);
    sheet.fill(*nonzero, 0x00d04020);
    x += 150;
    auto even_odd = path(star(x + 70, top + 70, 68, 0, 5, 2), true);
    even_odd->flags |= kShapeEvenOdd;
    sheet.fill(*even_odd, 0x00d04020);
    x += 150;
    // A ring: an outer oval with an inner one as its child, turned the other way.
    // MakeOval leaves the shape's flags alone, and a new shape starts open: these are closed figures.
    auto ring = std::make_unique<CShape>();
    ring->flags &= ~kShapeOpen;
    ring->MakeOval(px_rect(x, top, x + 140, top + 140));
    auto hole = new CShape;
    hole->flags &= ~kShapeOpen;
    hole->MakeOval(px_rect(x + 35, top + 35, x + 105, top + 105));
    ring->AddChild(hole);
    ring->SetOrientation(0);
    ring->ComputeBounds();
    sheet.fill(*ring, 0x00207040);
    x += 160;
    // Ovals from 3 pixels to 80, and one turned by 30 degrees.
    double ox = x;
    for (double d : {3.0, 6.0, 12.0, 24.0}) {
        sheet.oval(ox, top + 140 - d, ox + d, top + 140, 0x00203080);
        ox += d + 6;
    }
    sheet.oval(x, top, x + 80, top + 60, 0x00308060);
    sheet.oval(x + 95, top + 10, x + 175, top + 60, 0x00806030, kOne, kCompositeNormal,
               rotation(std::numbers::pi / 6, x + 135, top + 35));
    x += 200;
    // Quadrilaterals: convex, a thin sliver and a bow tie that crosses itself.
    const FixedPoint q[4] = {px(x + 10, top + 20), px(x + 120, top + 5), px(x + 100, top + 130),
                             px(x + 30, top + 110)};
    fill_quad(&sheet.converter, px_rect(x, top, x + 130, top + 140), q[0], q[1], q[2], q[3], 0x00a03070, kOne,
              kCompositeNormal, identity(), sheet.map, sheet.whole);
    x += 140;
    fill_quad(&sheet.converter, px_rect(x, top, x + 130, top + 140), px(x + 5, top + 135),
              px(x + 125, top + 5), px(x + 128, top + 9), px(x + 9, top + 138), 0x00202020, kOne,
              kCompositeNormal, identity(), sheet.map, sheet.whole);
    x += 140;
    fill_quad(&sheet.converter, px_rect(x, top, x + 130, top + 140), px(x + 5, top + 10),
              px(x + 125, top + 130), px(x + 125, top + 10), px(x + 5, top + 130), 0x003070a0, kOne,
              kCompositeNormal, identity(), sheet.map, sheet.whole);
    x += 140;
    // A closed shape of curves, with a frame round it.
    CShape drop;
    drop.BeginPath();
    drop.MoveTo(px(x + 60, top + 5));
    drop.CurveTo(px(x + 90, top + 60), px(x + 115, top + 85), px(x + 100, top + 115));
    drop.CurveTo(px(x + 85, top + 145), px(x + 35, top + 145), px(x + 20, top + 115));
    drop.CurveTo(px(x + 5, top + 85), px(x + 30, top + 60), px(x + 60, top + 5));
    drop.Finish();
    sheet.fill(drop, 0x002050c0);
    FixedMatrix corners = identity();
    frame_fixed_rect(&sheet.converter, px_rect(x, top, x + 120, top + 148), corners, kOne * 3 / 2,
                     kOne * 3 / 2, kInk, kOne, kCompositeNormal, identity(), sheet.map, sheet.whole);
}

// The eighteen methods: an orange disc and a blue bar at half amount over a patterned background.
void draw_composite_band(Sheet& sheet, const LongRect& band) {
    GradientRamp background;
    const uint32_t hues[] = {0x00ff3030, 0x00f0e020, 0x0030c040, 0x0030a0f0, 0x008040c0};
    {
        // A colour table ramp built through the ramp's own fields.
        if (background.colors) kit_free_block(background.colors);
        background.colors = static_cast<uint32_t*>(kit_alloc_block(sizeof(hues)));
        std::memcpy(background.colors, hues, sizeof(hues));
        background.count = 5;
    }
    constexpr int kCellW = 130, kCellH = 120, kLabel = 26;
    for (int16_t method = 0; method < kCompositeMethodCount; ++method) {
        const int col = method % 9, row = method / 9;
        const double l = band.left + 20 + col * (kCellW + 8);
        const double t = band.top + 14 + row * (kCellH + kLabel + 8);
        // Background: the ramp across, checked with darker squares.
        for (int i = 0; i < kCellW; ++i) {
            CPixmap column;
            sheet.view({int32_t(l) + i, int32_t(t), int32_t(l) + i + 1, int32_t(t) + kCellH}, column);
            column.Fill(background.ColorAt(float(i) / (kCellW - 1)));
        }
        for (int cy = 0; cy < kCellH; cy += 12)
            for (int cx = (cy / 12) % 2 * 12; cx < kCellW; cx += 24)
                sheet.rect(l + cx, t + cy, l + std::min(cx + 12, kCellW), t + std::min(cy + 12, kCellH),
                           0x00000000, 0x5000);
        // A grey band down the middle so that methods acting on greys show too.
        sheet.rect(l, t + kCellH * 0.72, l + kCellW, t + kCellH, 0x00808080);
        // The figures under the method.
        sheet.oval(l + 20, t + 12, l + 110, t + 102, 0x00f08020, kOne, method);
        sheet.rect(l + 8, t + 60, l + kCellW - 8, t + 78, 0x002040c0, kOne / 2, method);
        sheet.number(method, l + 4, t + kCellH + 4, kLabel - 8, kInk);
    }
}

// A ring, a dot and fine lines under the isotropic blur at several sizes, and a small figure under the
// directional blur at several lengths and two angles.
void draw_blur_band(Sheet& sheet, const LongRect& band) {
    constexpr int kCell = 120;
    const double top = band.top + 14;
    // The motif on paper that reaches the blur's margin beyond the cell on each side, so that the cell's
    // edges blur into paper rather than into the empty pixels the blur takes beyond a map's edge.
    auto blurred_cell = [&](double x, double y, int16_t margin_h, int16_t margin_v, auto&& blur) {
        CPixmap cell({0, 0, kCell + 2 * margin_h, kCell + 2 * margin_v}, kPixelDepth32);
        ASSERT_NE(cell.data, nullptr);
        cell.Fill(kPaper);
        const LongRect clip{0, 0, cell.width, cell.height};
        FixedMatrix m = identity();
        m.Translate(px(margin_h, margin_v));
        auto oval = [&](double l, double t, double r, double b, uint32_t color) {
            fill_fixed_oval(&sheet.converter, px_rect(l, t, r, b), color, kOne, kCompositeNormal, m, cell,
                            clip);
        };
        oval(20, 20, 100, 100, 0x00203060);
        oval(38, 38, 82, 82, kPaper);
        oval(55, 55, 65, 65, 0x00d03020);
        for (int i = 0; i < 4; ++i)
            fill_fixed_rect(&sheet.converter, px_rect(8 + i * 4, 6, 9 + i * 4, 114), 0x00000000, kOne,
                            kCompositeNormal, m, cell, clip);
        blur(cell);
        CPixmap inside, place;
        cell.SubPixmap(clip, {margin_h, margin_v, margin_h + kCell, margin_v + kCell}, inside);
        sheet.view({int32_t(x), int32_t(y), int32_t(x) + kCell, int32_t(y) + kCell}, place);
        inside.CopyTo(place);
    };
    double x = band.left + 20;
    for (double radius : {0.0, 1.0, 2.0, 4.0, 8.0, 16.0}) {
        const Fixed r = Fixed(radius * kOne);
        const int16_t margin = int16_t(2 * blur_margin(r));
        blurred_cell(x, top, margin, margin, [&](CPixmap& cell) {
            if (r > 0) cell.Blur(r);
        });
        sheet.number(int(radius), x, top + kCell + 6, 18, kInk);
        x += kCell + 10;
    }
    // Directional: lengths along the horizontal, then at 45 degrees.
    const double row = top + kCell + 34;
    x = band.left + 20;
    for (double angle : {0.0, std::numbers::pi / 4})
        for (double length : {4.0, 12.0, 30.0}) {
            const Fixed l = Fixed(length * kOne), a = Fixed(std::lround(angle * kOne));
            int16_t margin_h = 0, margin_v = 0;
            directional_blur_margins(l, a, margin_h, margin_v);
            blurred_cell(x, row, int16_t(2 * margin_h), int16_t(2 * margin_v),
                         [&](CPixmap& cell) { cell.DirectionalBlur(l, a); });
            sheet.number(int(length), x, row + kCell + 6, 18, kInk);
            x += kCell + 10;
        }
}

// Ramps as bars: black to white, a colour table, stops in RGB, HSL up and down, shaped, and repeats.
void draw_gradient_band(Sheet& sheet, const LongRect& band) {
    auto set_stops = [](GradientRamp& ramp, std::vector<GradientStop> stops) {
        if (ramp.colors) kit_free_block(ramp.colors);
        ramp.colors = nullptr;
        ramp.stops =
            static_cast<GradientStop*>(kit_alloc_block(uint32_t(stops.size() * sizeof(GradientStop))));
        std::memcpy(ramp.stops, stops.data(), stops.size() * sizeof(GradientStop));
        ramp.kind = kGradientColorStops;
        ramp.count = int32_t(stops.size());
    };
    const uint32_t red = 0x00e02020, green = 0x0020c040, blue = 0x002040e0;
    std::vector<std::unique_ptr<GradientRamp>> ramps;
    for (int i = 0; i < 8; ++i)
        ramps.push_back(std::make_unique<GradientRamp>());
    set_stops(*ramps[1],
              {{0, red, 1, 0, kGradientRgb}, {0.5f, green, 1, 0, kGradientRgb}, {1, blue, 1, 0, 0}});
    set_stops(*ramps[2], {{0, red, 1, 0, kGradientHslUp}, {1, green, 1, 0, 0}});
    set_stops(*ramps[3], {{0, red, 1, 0, kGradientHslDown}, {1, green, 1, 0, 0}});
    set_stops(*ramps[4], {{0.2f, 0x00000000, 0, 1, kGradientRgb}, {0.8f, 0x00ffffff, 0, 0, 0}});
    set_stops(*ramps[5], {{0.2f, 0x00000000, 3, 1, kGradientRgb}, {0.8f, 0x00ffffff, 0.2f, 0, 0}});
    set_stops(*ramps[6], {{0, 0x00203080, 1, 0, kGradientRgb}, {1, 0x00f0c040, 1, 0, 0}});
    ramps[6]->repeat_mode = 1;
    set_stops(*ramps[7], {{0, 0x00203080, 1, 0, kGradientRgb}, {1, 0x00f0c040, 1, 0, 0}});
    ramps[7]->repeat_mode = 2;
    const double left = band.left + 20, width = kSheetWidth - 40;
    for (size_t r = 0; r < ramps.size(); ++r) {
        const int32_t top = band.top + 14 + int32_t(r) * 30;
        for (int i = 0; i < int(width); ++i) {
            CPixmap column;
            sheet.view({int32_t(left) + i, top, int32_t(left) + i + 1, top + 24}, column);
            column.Fill(ramps[r]->ColorAt(float(i) / float(width - 1)));
        }
    }
}

std::string sheet_path() {
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    return std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/drawing-kit/sheet.png";
}

TEST(SampleSheet, WritesTheSheet) {
    Sheet sheet;
    draw_text_band(sheet.map, kTextBand);
    draw_stroke_band(sheet, kStrokeBand);
    draw_fill_band(sheet, kFillBand);
    draw_composite_band(sheet, kCompositeBand);
    draw_blur_band(sheet, kBlurBand);
    draw_gradient_band(sheet, kGradientBand);
    for (const LongRect* band : {&kStrokeBand, &kFillBand, &kCompositeBand, &kBlurBand, &kGradientBand})
        EXPECT_GT(sheet.drawn(*band), 1000) << "band at " << band->top;

    const std::string path = sheet_path();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(display::write_png_file(path, sheet.pixels.data(), kSheetWidth, kSheetHeight, kSheetWidth));
}

} // namespace
