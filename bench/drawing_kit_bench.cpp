// The drawing kit against Cairo and OpenCV, in one run: the same figures filled with fill_shape into a
// 1024 x 1024 32-bit map and with cairo_fill on an ARGB32 image surface (nonzero rule, default
// anti-aliasing): a 200-point star, 2000 small ovals, and 100 glyph outlines of DejaVu Sans at 48 pixels
// set as lines of text; then CPixmap::Blur of an 8-bit 2048 x 2048 map at radii 2, 8 and 32 against
// cv::boxFilter run twice on one thread, which is the same kernel: the kit's passes of [1 2 1] / 4 with
// taps 1, 2, ... 2^(p - 1) apart are a box of 2^p pixels blurred by itself, a tent, in each direction.
//
// Before timing, each case draws once on both sides and compares. The total coverage of a fill must
// agree within a few percent, since the curves are flattened differently; the fills are then compared
// pixel by pixel: Cairo fills the very straight edges the kit's flattener handed its scan converter, so
// that only the two rasterisers' area coverage differs, and no pixel may differ by more than
// kEdgeTolerance levels. The blurs are compared pixel by pixel with a stated bound: the kit rounds each of
// its 2p divisions by 4 to nearest (off by at most half a level each, and later passes average earlier
// errors rather than grow them), so it lies within p levels of the exact tent; OpenCV's 8-bit box divides
// its sum s of n = 4^p pixels to nearest, or while the sums fit 16 bits as floor((s + n / 2 + 1) / n),
// within half a level of the mean and 1 / n more upward, twice. So the kit may lie up to p + 1 levels
// either side of OpenCV, and on average within a quarter of a level of it beyond OpenCV's lean of 2 / n. Taps
// outside the map count as 0 on both sides (a constant border), and the test picture is clear in a band wider
// than the reach. At radius 2 (one pass of [1 2 1] / 4 each way) the kit is also timed against
// cv::GaussianBlur 3 x 3, the same kernel rounded once, compared within one level. Prints the ratios kit time
// / Cairo time and OpenCV time / kit time after the runs; run with
// --benchmark_enable_random_interleaving=true and repetitions, so that a fast spell of the machine favours no
// side.
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DrawKit/fixed_matrix.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape.h"
#include "DrawKit/shape_rendering.h"

namespace {

constexpr int kFillSide = 1024;
constexpr int kBlurSide = 2048;
// Black over opaque white: the kit's compositors blend the colour by coverage and keep the top byte of
// partly covered pixels, so coverage is read from the colour on both sides.
constexpr uint32_t kFillColor = 0x00000000;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr double kFillTolerance = 0.02; // relative difference of total coverage
// Levels of 255 by which the coverage of one pixel of the same edges may differ: the kit keeps points to
// 1/32768 of a pixel and Cairo to 1/256, and Cairo's coverage is sampled and kept in 8 bits.
constexpr int kEdgeTolerance = 2;

uint32_t hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

Fixed to_fixed(double v) {
    return Fixed(std::lround(v * 65536.0));
}

// ---- Figures: each one a kit shape tree, drawn on the Cairo side from the same 16.16 points -----------

using ShapePtr = std::unique_ptr<CShape>;

// The contours of a shape and of every shape below it as a Cairo path, exactly the kit's points.
void append_cairo_path(cairo_t* cr, const CShape& shape) {
    if (shape.elements && shape.count > 0) {
        const PathElement* e = shape.elements;
        const auto x = [](Fixed v) { return v / 65536.0; };
        cairo_move_to(cr, x(e[0].anchor.h), x(e[0].anchor.v));
        for (int i = 0; i < shape.count; ++i) {
            const FixedPoint& end = i + 1 < shape.count ? e[i + 1].anchor : e[0].anchor;
            cairo_curve_to(cr, x(e[i].c1.h), x(e[i].c1.v), x(e[i].c2.h), x(e[i].c2.v), x(end.h), x(end.v));
        }
        cairo_close_path(cr);
    }
    for (const CShape* child = shape.FirstChild(); child; child = shape.NextChild(child))
        append_cairo_path(cr, *child);
}

ShapePtr star_shape() {
    // 200 points around the middle of the map: 400 vertices between radii 500 and 200, clockwise.
    auto s = std::make_unique<CShape>();
    s->BeginPath();
    constexpr int kVertices = 400;
    for (int i = 0; i < kVertices; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kVertices;
        const double r = (i & 1) ? 200.0 : 500.0;
        const FixedPoint p{to_fixed(512.0 + r * std::cos(a)), to_fixed(512.0 + r * std::sin(a))};
        if (i == 0)
            s->MoveTo(p);
        else
            s->LineTo(p);
    }
    s->Finish();
    return s;
}

std::vector<ShapePtr> oval_shapes() {
    // 2000 ovals of 4 to 20 pixels a side, scattered over the map at quarter-pixel positions.
    std::vector<ShapePtr> out;
    for (uint32_t i = 0; i < 2000; ++i) {
        const uint32_t h = hash(i, 7);
        const double w = 4.0 + (h & 0xFF) / 16.0, ht = 4.0 + ((h >> 8) & 0xFF) / 16.0;
        const double left = ((h >> 16) & 0x3FF) * (kFillSide - 24) / 1024.0 + (hash(i, 8) & 3) / 4.0;
        const double top = (hash(i, 9) & 0x3FF) * (kFillSide - 24) / 1024.0 + (hash(i, 10) & 3) / 4.0;
        auto s = std::make_unique<CShape>();
        s->MakeOval({to_fixed(left), to_fixed(top), to_fixed(left + w), to_fixed(top + ht)});
        s->flags &= ~kShapeOpen;
        s->SetOrientation(0);
        s->ComputeBounds();
        out.push_back(std::move(s));
    }
    return out;
}

// FreeType's outline callbacks into kit contours: font units are 26.6 at the pixel size, y up; the
// points are moved to the pen position and turned y down. Quadratic segments become the equal cubic.
struct OutlineSink {
    std::vector<ShapePtr> contours;
    double pen_x = 0, baseline = 0;
    FixedPoint last{0, 0};

    FixedPoint map(const FT_Vector* v) const {
        return {to_fixed(pen_x + v->x / 64.0), to_fixed(baseline - v->y / 64.0)};
    }
    static OutlineSink* of(void* user) { return static_cast<OutlineSink*>(user); }

    static int move(const FT_Vector* to, void* user) {
        OutlineSink* s = of(user);
        s->contours.push_back(std::make_unique<CShape>());
        s->contours.back()->BeginPath();
        s->last = s->map(to);
        s->contours.back()->MoveTo(s->last);
        return 0;
    }
    static int line(const FT_Vector* to, void* user) {
        OutlineSink* s = of(user);
        s->last = s->map(to);
        s->contours.back()->LineTo(s->last);
        return 0;
    }
    static int conic(const FT_Vector* control, const FT_Vector* to, void* user) {
        OutlineSink* s = of(user);
        const FixedPoint q = s->map(control), p3 = s->map(to);
        const auto third = [](Fixed from, Fixed c) {
            return Fixed(from + std::lround((c - from) * 2.0 / 3.0));
        };
        const FixedPoint c1{third(s->last.h, q.h), third(s->last.v, q.v)};
        const FixedPoint c2{third(p3.h, q.h), third(p3.v, q.v)};
        s->contours.back()->CurveTo(c1, c2, p3);
        s->last = p3;
        return 0;
    }
    static int cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        OutlineSink* s = of(user);
        s->last = s->map(to);
        s->contours.back()->CurveTo(s->map(c1), s->map(c2), s->last);
        return 0;
    }
};

std::string dejavu_sans_file() {
    std::string file;
    if (!FcInit()) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

// 100 glyphs of a sentence at 48 pixels, set in lines that wrap before the right edge; each glyph one
// shape tree (its first contour the root, the others its children), outer contours clockwise on screen.
std::vector<ShapePtr> glyph_shapes() {
    std::vector<ShapePtr> out;
    const std::string file = dejavu_sans_file();
    FT_Library library;
    if (file.empty() || FT_Init_FreeType(&library) != 0) return out;
    FT_Face face;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
        FT_Set_Pixel_Sizes(face, 0, 48);
        const char* text =
            "Sphinx of black quartz, judge my vow! The quick brown fox jumps over the lazy dog; "
            "Pack my box with five dozen liquor jugs.";
        FT_Outline_Funcs funcs{
            &OutlineSink::move, &OutlineSink::line, &OutlineSink::conic, &OutlineSink::cubic, 0, 0};
        double pen = 12, baseline = 80;
        for (const char* c = text; *c && out.size() < 100; ++c) {
            if (FT_Load_Char(face, FT_ULong(*c), FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
            const double advance = face->glyph->advance.x / 64.0;
            if (pen + advance > kFillSide - 12) {
                pen = 12;
                baseline += 60;
            }
            OutlineSink sink;
            sink.pen_x = pen;
            sink.baseline = baseline;
            pen += advance;
            if (*c == ' ') continue;
            if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0 || sink.contours.empty())
                continue;
            const bool flip = FT_Outline_Get_Orientation(&face->glyph->outline) == FT_ORIENTATION_TRUETYPE;
            for (ShapePtr& contour : sink.contours) {
                contour->ClosePath();
                if (flip) contour->Reverse();
                contour->ComputeBounds();
            }
            ShapePtr root = std::move(sink.contours.front());
            for (size_t i = 1; i < sink.contours.size(); ++i)
                root->AddChild(sink.contours[i].release());
            root->ComputeBounds();
            out.push_back(std::move(root));
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

struct FillCase {
    const char* name;
    std::vector<ShapePtr> shapes;
};

std::vector<FillCase>& fill_cases() {
    static std::vector<FillCase> cases = [] {
        std::vector<FillCase> c(3);
        c[0].name = "star200";
        c[0].shapes.push_back(star_shape());
        c[1].name = "ovals2000";
        c[1].shapes = oval_shapes();
        c[2].name = "glyphs100";
        c[2].shapes = glyph_shapes();
        for (FillCase& f : c)
            for (ShapePtr& s : f.shapes)
                s->fill_color = kFillColor;
        return c;
    }();
    return cases;
}

struct KitTarget {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kFillSide) * kFillSide, kWhite);
    CPixmap map;
    std::unique_ptr<CScanConverter> converter{new_scan_converter()};
    KitTarget() { map.DescribePixels(pixels.data(), kFillSide, kFillSide, 32); }

    void draw(const FillCase& f) {
        FixedMatrix m;
        m.SetIdentity();
        const LongRect clip{0, 0, kFillSide, kFillSide};
        for (const ShapePtr& s : f.shapes)
            fill_shape(converter.get(), *s, kCompositeNormal, m, map, clip, 0, 0, 0);
    }
    double coverage() const {
        double sum = 0;
        for (uint32_t p : pixels)
            sum += 255 - (p & 0xFF);
        return sum;
    }
};

struct CairoTarget {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFillSide, kFillSide);
    cairo_t* cr = cairo_create(surface);
    CairoTarget() {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    ~CairoTarget() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void draw(const FillCase& f) {
        for (const ShapePtr& s : f.shapes) {
            cairo_new_path(cr);
            append_cairo_path(cr, *s);
            cairo_fill(cr);
        }
        cairo_surface_flush(surface);
    }
    double coverage() {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        double sum = 0;
        for (int y = 0; y < kFillSide; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            for (int x = 0; x < kFillSide; ++x)
                sum += 255 - (row[x] & 0xFF);
        }
        return sum;
    }
};

// One straight edge the kit handed its scan converter, in pixels of the figure's device rectangle.
struct Edge {
    double x0, y0, x1, y1;
};

// What the kit's scan converter was given and gave for one figure: its edges, its rule and the coverage of
// each pixel of its device rectangle (0 to 1).
struct Drawing {
    std::vector<Edge> edges;
    bool nonzero = true;
    int width = 0, height = 0;
    std::vector<double> coverage;
};

// A scan converter that keeps, drawing by drawing, the edges it is given and the coverage it hands out.
class RecordingConverter : public CScanConverter {
  public:
    std::vector<Drawing> drawings;

    bool Begin(uint8_t rule, int16_t w, int16_t h) override {
        Drawing d;
        d.nonzero = rule != 0;
        d.width = w;
        d.height = h;
        d.coverage.assign(size_t(w) * size_t(h), 0.0);
        drawings.push_back(std::move(d));
        return CScanConverter::Begin(rule, w, h);
    }
    bool AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
        drawings.back().edges.push_back({x0 / 65536.0, y0 / 65536.0, x1 / 65536.0, y1 / 65536.0});
        return CScanConverter::AddLine(x0, y0, x1, y1);
    }
    bool Render(void* context, ScanSpanProc proc) override {
        next_proc = proc;
        next_context = context;
        return CScanConverter::Render(this, &RecordingConverter::Keep);
    }

  private:
    ScanSpanProc next_proc = nullptr;
    void* next_context = nullptr;
    static void Keep(void* self, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
        auto* r = static_cast<RecordingConverter*>(self);
        Drawing& d = r->drawings.back();
        for (int32_t i = 0; i < count; ++i)
            d.coverage[size_t(row) * size_t(d.width) + size_t(x + i)] =
                std::clamp(coverage[i] / 65536.0, 0.0, 1.0);
        r->next_proc(r->next_context, row, x, count, coverage);
    }
};

// Cairo's coverage of the drawing's edges in each pixel (0 to 1). Cairo samples a row where an edge begins
// or ends in 15 lines, which leaves a nearly horizontal edge up to 1/30 of a pixel off its area; drawn 16
// times as tall and averaged over the 16 rows, its sampling comes within a level.
std::vector<double> cairo_coverage(const Drawing& d) {
    constexpr int kTall = 16;
    std::vector<double> out(d.coverage.size(), 0.0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, d.width, d.height * kTall);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 1, kTall);
    cairo_set_fill_rule(cr, d.nonzero ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // The edges come contour by contour, each from where the last ended.
    for (size_t i = 0; i < d.edges.size(); ++i) {
        const Edge& e = d.edges[i];
        if (i == 0 || e.x0 != d.edges[i - 1].x1 || e.y0 != d.edges[i - 1].y1) {
            if (i > 0) cairo_close_path(cr);
            cairo_move_to(cr, e.x0, e.y0);
        }
        cairo_line_to(cr, e.x1, e.y1);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < d.height * kTall; ++y)
        for (int x = 0; x < d.width; ++x)
            out[size_t(y / kTall) * size_t(d.width) + size_t(x)] +=
                data[size_t(y) * size_t(stride) + size_t(x)];
    for (double& v : out)
        v /= 255.0 * kTall;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

// The case's figures compared pixel by pixel: the coverage the kit's scan converter gave each figure
// against Cairo's of the very straight edges the kit's flattener handed it, so that only the two
// rasterisers differ; why names the worst pixel.
bool edges_agree(const FillCase& f, std::string& why) {
    KitTarget scratch;
    RecordingConverter recorder;
    FixedMatrix m;
    m.SetIdentity();
    const LongRect clip{0, 0, kFillSide, kFillSide};
    for (const ShapePtr& s : f.shapes)
        fill_shape(&recorder, *s, kCompositeNormal, m, scratch.map, clip, 0, 0, 0);
    double worst = 0;
    long over = 0, pixels = 0;
    size_t worst_figure = 0;
    for (size_t k = 0; k < recorder.drawings.size(); ++k) {
        const Drawing& d = recorder.drawings[k];
        const std::vector<double> peer = cairo_coverage(d);
        for (size_t i = 0; i < peer.size(); ++i) {
            const double levels = std::fabs(d.coverage[i] - peer[i]) * 255.0;
            ++pixels;
            if (levels > kEdgeTolerance) ++over;
            if (levels > worst) {
                worst = levels;
                worst_figure = k;
            }
        }
    }
    if (over == 0) return true;
    char text[200];
    std::snprintf(text, sizeof text,
                  "%ld of %ld pixels differ from cairo's by more than %d levels, %.1f in figure %zu", over,
                  pixels, kEdgeTolerance, worst, worst_figure);
    why = text;
    return false;
}

// Both sides draw the case once on clear targets; their coverage must agree in total, and pixel by pixel
// along the same edges. agreement is the kit's total coverage over Cairo's.
bool fills_agree(const FillCase& f, std::string& why, double& agreement) {
    if (f.shapes.empty()) {
        why = "no figures (font missing?)";
        return false;
    }
    KitTarget kit;
    kit.draw(f);
    CairoTarget cairo;
    cairo.draw(f);
    const double a = kit.coverage(), b = cairo.coverage();
    agreement = b > 0 ? a / b : 0;
    if (b <= 0 || std::fabs(a - b) > kFillTolerance * b) {
        char text[160];
        std::snprintf(text, sizeof text, "coverage differs: kit %.0f, cairo %.0f", a, b);
        why = text;
        return false;
    }
    return edges_agree(f, why);
}

void BM_kit_fill(benchmark::State& state) {
    const FillCase& f = fill_cases()[size_t(state.range(0))];
    state.SetLabel(f.name);
    std::string why;
    double agreement = 0;
    if (!fills_agree(f, why, agreement)) {
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["coverage_kit_over_cairo"] = agreement;
    state.counters["figures"] = double(f.shapes.size());
    KitTarget kit;
    for (auto _ : state) {
        kit.draw(f);
        benchmark::DoNotOptimize(kit.pixels.data());
        benchmark::ClobberMemory();
    }
}

void BM_cairo_fill(benchmark::State& state) {
    const FillCase& f = fill_cases()[size_t(state.range(0))];
    state.SetLabel(f.name);
    std::string why;
    double agreement = 0;
    if (!fills_agree(f, why, agreement)) {
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["coverage_kit_over_cairo"] = agreement;
    state.counters["figures"] = double(f.shapes.size());
    CairoTarget cairo;
    for (auto _ : state) {
        cairo.draw(f);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_kit_fill)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_cairo_fill)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// ---- Blurs --------------------------------------------------------------------------------------------

// An 8-bit picture with structure at every scale, clear (0) in a band along the edges: smooth waves,
// hard-edged blocks and noise.
const std::vector<uint8_t>& blur_source() {
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> out(size_t(kBlurSide) * kBlurSide);
        for (int y = 0; y < kBlurSide; ++y)
            for (int x = 0; x < kBlurSide; ++x) {
                const bool inside = x >= 64 && y >= 64 && x < kBlurSide - 64 && y < kBlurSide - 64;
                int v = 0;
                if (inside) {
                    v = int(96 + 60 * std::sin(x * 0.013) * std::cos(y * 0.009));
                    if (((x >> 5) ^ (y >> 6)) & 1) v += 60;
                    v += int(hash(uint32_t(x), uint32_t(y * 4)) & 31);
                }
                out[size_t(y) * kBlurSide + size_t(x)] = uint8_t(std::min(v, 255));
            }
        return out;
    }();
    return pixels;
}

void kit_blur(std::vector<uint8_t>& pixels, int radius) {
    CPixmap map;
    map.DescribePixels(pixels.data(), kBlurSide, kBlurSide, 8);
    map.Blur(radius << 16);
}

// The radii benchmarked are powers of two, whose blurs are whole passes (no mixed last pass).
int passes_of(int radius) {
    int p = 0;
    while ((1 << p) < radius)
        ++p;
    return p;
}

// OpenCV's side: a box of 2^p pixels a side twice, anchored so that the tent is centred (the first box
// reaches 2^(p-1) before its pixel, the second one fewer), taps outside the map 0.
struct opencv_blur {
    cv::Mat in, once, out;
    int box;
    explicit opencv_blur(int radius)
        : in(kBlurSide, kBlurSide, CV_8U, const_cast<uint8_t*>(blur_source().data())),
          box(1 << passes_of(radius)) {}
    void run() {
        const cv::Size size(box, box);
        cv::boxFilter(in, once, -1, size, cv::Point(box / 2, box / 2), true, cv::BORDER_CONSTANT);
        cv::boxFilter(once, out, -1, size, cv::Point(box / 2 - 1, box / 2 - 1), true, cv::BORDER_CONSTANT);
    }
};

// OpenCV's 3 x 3 Gaussian, [1 2 1] / 4 each way, taps outside the map 0: the kit's blur at radius 2.
struct opencv_gaussian3 {
    cv::Mat in, out;
    opencv_gaussian3() : in(kBlurSide, kBlurSide, CV_8U, const_cast<uint8_t*>(blur_source().data())) {}
    void run() { cv::GaussianBlur(in, out, cv::Size(3, 3), 0, 0, cv::BORDER_CONSTANT); }
};

// Both sides blur once; every pixel of the kit's must lie within the bound below OpenCV's or one above.
// With gaussian, OpenCV's side is its 3 x 3 Gaussian (radius 2 only).
bool blurs_agree(int radius, bool gaussian, std::string& why) {
    std::vector<uint8_t> kit = blur_source();
    kit_blur(kit, radius);
    opencv_blur peer(radius);
    opencv_gaussian3 gauss;
    if (gaussian)
        gauss.run();
    else
        peer.run();
    const cv::Mat& theirs = gaussian ? gauss.out : peer.out;
    const int p = passes_of(radius);
    const int most = gaussian ? 1 : p + 1;
    int low = 0, high = 0;
    double sum = 0;
    for (int y = 0; y < kBlurSide; ++y)
        for (int x = 0; x < kBlurSide; ++x) {
            const int d = int(kit[size_t(y) * kBlurSide + size_t(x)]) - int(theirs.at<uint8_t>(y, x));
            low = std::min(low, d);
            high = std::max(high, d);
            sum += d;
        }
    const double mean = sum / (double(kBlurSide) * kBlurSide);
    const double lean = gaussian ? 0 : 2.0 / double(1 << (2 * p));
    if (low < -most || high > most || mean < -0.25 - lean || mean > 0.25) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "kit minus OpenCV from %d to %d levels (mean %.3f), beyond %d either side", low, high,
                      mean, most);
        why = text;
        return false;
    }
    std::printf(
        "blur radius %d: kit minus OpenCV %s from %d to %d levels, mean %.3f (bound %d either side)\n",
        radius, gaussian ? "Gaussian 3 x 3" : "box twice", low, high, mean, most);
    return true;
}

// Each radius is compared once with each peer, by whichever of the runs first; radius 2 with both.
bool blur_checked(benchmark::State& state) {
    static std::vector<int> passed;
    const int radius = int(state.range(0));
    if (std::find(passed.begin(), passed.end(), radius) != passed.end()) return true;
    std::string why;
    if (!blurs_agree(radius, false, why) || (radius == 2 && !blurs_agree(radius, true, why))) {
        state.SkipWithError(why.c_str());
        return false;
    }
    passed.push_back(radius);
    return true;
}

void BM_kit_blur(benchmark::State& state) {
    const int radius = int(state.range(0));
    if (!blur_checked(state)) return;
    std::vector<uint8_t> pixels = blur_source();
    for (auto _ : state) {
        state.PauseTiming();
        pixels = blur_source();
        state.ResumeTiming();
        kit_blur(pixels, radius);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_opencv_box_twice(benchmark::State& state) {
    const int radius = int(state.range(0));
    if (!blur_checked(state)) return;
    opencv_blur peer(radius);
    for (auto _ : state) {
        peer.run();
        benchmark::DoNotOptimize(peer.out.data);
    }
}

void BM_opencv_gaussian3(benchmark::State& state) {
    if (!blur_checked(state)) return;
    opencv_gaussian3 peer;
    for (auto _ : state) {
        peer.run();
        benchmark::DoNotOptimize(peer.out.data);
    }
}

BENCHMARK(BM_kit_blur)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_opencv_box_twice)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_opencv_gaussian3)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(0); // OpenCV's own loops run on the calling thread alone, as the kit does
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\nkit time / cairo time (below 1: the kit is faster)\n");
        const char* fills[] = {"star200", "ovals2000", "glyphs100"};
        for (int i = 0; i < 3; ++i) {
            const double kit = r.time_of("BM_kit_fill/" + std::to_string(i));
            const double peer = r.time_of("BM_cairo_fill/" + std::to_string(i));
            if (kit > 0 && peer > 0) std::printf("  fill %-10s  %.3f\n", fills[i], kit / peer);
        }
        std::printf("OpenCV time / kit time (above 1: the kit is faster)\n");
        for (int radius : {2, 8, 32}) {
            const std::string arg = "/" + std::to_string(radius);
            const double kit = r.time_of("BM_kit_blur" + arg);
            const double peer = r.time_of("BM_opencv_box_twice" + arg);
            if (kit > 0 && peer > 0)
                std::printf("  blur 8-bit radius %2d  %.2f (box twice)\n", radius, peer / kit);
        }
        const double kit2 = r.time_of("BM_kit_blur/2"), gauss = r.time_of("BM_opencv_gaussian3/2");
        if (kit2 > 0 && gauss > 0)
            std::printf("  blur 8-bit radius  2  %.2f (Gaussian 3 x 3)\n", gauss / kit2);
    });
}
