// Builds the branded windows' pictures: paints the splash screen's picture and alpha (640 x 480) and the
// welcome screen's (810 x 502), drawn here from numbers and the system's fonts (nothing is copied in), and
// writes them with the program's JPEG writer into the branding and welcome folders beside the program;
// copies the splash screen's box definitions and notice there, and builds the branding file from those
// sources with the program's own branded window.
// Usage: gessary_branding <main resource file> <box definitions> <notice text>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "AppShell/splash_screen.h"
#include "FileFormats/jpeg_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_face_cache.h"
#include "Platform/Tollix/tollix_file.h"
#include "Platform/Tollix/tollix_glyph_raster.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kPanelTop = 300; // the art above, the paper panel with the texts below
constexpr double kCorner = 18.0;

struct rgb {
    double r, g, b;
};

rgb mix(const rgb& a, const rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t pack(const rgb& c) {
    auto byte = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0) + 0.5); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

struct painting {
    int width, height;
    std::vector<rgb> pixels;
    painting(int w = kWidth, int h = kHeight)
        : width(w), height(h), pixels(size_t(w) * size_t(h), rgb{0, 0, 0}) {}
    rgb& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void dab(double cx, double cy, double radius, const rgb& colour, double opacity, int y_min, int y_max) {
        const int x0 = std::max(0, int(cx - radius)), x1 = std::min(width - 1, int(cx + radius) + 1);
        const int y0 = std::max(y_min, int(cy - radius)), y1 = std::min(y_max - 1, int(cy + radius) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double d = std::hypot(x - cx, y - cy) / radius;
                if (d >= 1.0) continue;
                const double a = opacity * (d < 0.55 ? 1.0 : 1.0 - (d - 0.55) / 0.45);
                at(x, y) = mix(at(x, y), colour, a);
            }
    }
    // A text in a face at a pixel size, its baseline at y, blended in by the glyphs' coverage.
    int text(TQXFace* face, float size, int x, int baseline, const std::string& s, const rgb& colour,
             double opacity) {
        if (!face) return x;
        TQXGlyphCoverage g;
        for (unsigned char c : s) {
            if (!TQXGlyphRaster::Render(face, c, size, 0, 0, TQXHinting::kUnhinted, true, g)) continue;
            for (int gy = 0; gy < g.rows; ++gy)
                for (int gx = 0; gx < g.width; ++gx) {
                    const int px = x + g.left + gx, py = baseline - g.top + gy;
                    if (px < 0 || px >= width || py < 0 || py >= height) continue;
                    const double a = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)] / 255.0;
                    at(px, py) = mix(at(px, py), colour, a * opacity);
                }
            x += (g.advanceX + 32) >> 6;
        }
        return x;
    }
};

// How much of a pixel lies inside the card: a rounded rectangle with smooth edges.
double card_coverage(int x, int y, int width, int height) {
    const double px = x + 0.5, py = y + 0.5;
    const double dx = std::max({kCorner - px, px - (width - kCorner), 0.0});
    const double dy = std::max({kCorner - py, py - (height - kCorner), 0.0});
    const double outside = std::hypot(dx, dy) - kCorner; // > 0 outside the corner's arc
    return std::clamp(0.5 - outside, 0.0, 1.0);
}

painting paint_picture() {
    painting c;
    std::mt19937 gen(1931);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    // The art: a dusk sky from deep indigo to a warm glow, a low sun, washes and brush strokes.
    const rgb top{24, 30, 78}, middle{92, 62, 120}, glow{238, 146, 92};
    for (int y = 0; y < kPanelTop; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double t = double(y) / kPanelTop;
            c.at(x, y) = t < 0.55 ? mix(top, middle, t / 0.55) : mix(middle, glow, (t - 0.55) / 0.45);
        }
    c.dab(468, 214, 70, rgb{255, 206, 140}, 0.55, 0, kPanelTop);
    c.dab(468, 214, 36, rgb{255, 236, 196}, 0.95, 0, kPanelTop);
    // Soft washes of lighter colour in the sky, as wet paint dries.
    const rgb washes[] = {{120, 150, 220}, {230, 140, 150}, {250, 200, 130}, {170, 130, 210}};
    for (int i = 0; i < 48; ++i) {
        const double cx = u(gen) * kWidth, cy = u(gen) * kPanelTop * 0.7, radius = 24 + u(gen) * 56;
        c.dab(cx, cy, radius, washes[i % 4], 0.045, 0, kPanelTop);
    }
    // Hills, nearer ones darker.
    const rgb hills[] = {{110, 76, 118}, {74, 52, 96}, {42, 32, 66}};
    for (int r = 0; r < 3; ++r) {
        const double base = 236 + r * 24, amp = 20 - r * 4;
        for (int x = 0; x < kWidth; ++x) {
            const double h = base - amp * (std::sin(x * (0.010 + r * 0.005) + r * 2.1) +
                                           0.4 * std::sin(x * (0.027 + r * 0.007) + r));
            for (int y = std::max(0, int(h)); y < kPanelTop; ++y)
                c.at(x, y) = mix(c.at(x, y), hills[r], 0.92);
        }
    }
    // Three long strokes across the sky, laid bristle by bristle: thick in the middle, thin at their ends,
    // each bristle carrying a little more or less paint.
    const rgb strokes[] = {{250, 214, 120}, {236, 120, 96}, {150, 200, 230}};
    for (int s = 0; s < 3; ++s) {
        constexpr int kBristles = 15;
        double load[kBristles];
        for (double& l : load)
            l = 0.45 + 0.55 * u(gen);
        double x = 300 + s * 40, y = 60 + s * 34, angle = -0.18 + s * 0.05;
        const int steps = 150;
        for (int i = 0; i < steps; ++i) {
            const double t = double(i) / steps;
            const double half = 1.5 + 8.0 * std::sin(3.14159 * t);
            const double nx = -std::sin(angle), ny = std::cos(angle);
            for (int b = 0; b < kBristles; ++b) {
                const double offset = (double(b) / (kBristles - 1) - 0.5) * 2.0 * half;
                // Bristles run dry towards the stroke's end.
                const double paint = load[b] * (1.0 - 0.5 * t) * (0.8 + 0.2 * u(gen));
                c.dab(x + nx * offset, y + ny * offset, 2.2, strokes[s], 0.5 * paint, 0, kPanelTop);
            }
            x += std::cos(angle) * 2.0;
            y += std::sin(angle) * 2.0;
            angle += 0.004;
        }
    }
    // The paper panel, warm and a little grainy, under a thin band of the art's colours.
    std::normal_distribution<double> grain(0.0, 1.6);
    for (int y = kPanelTop; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double n = grain(gen);
            c.at(x, y) = {247 + n, 241 + n, 229 + n};
        }
    for (int x = 0; x < kWidth; ++x)
        for (int y = kPanelTop; y < kPanelTop + 3; ++y)
            c.at(x, y) = mix(rgb{238, 146, 92}, rgb{120, 84, 170}, double(x) / kWidth);
    // A row of paint blobs on the paper, the palette of the art: firm edges, a darker rim where the paint
    // gathers and a small highlight.
    const rgb palette[] = {{24, 30, 78},   {120, 84, 170}, {210, 90, 96},
                           {238, 146, 92}, {244, 186, 84}, {150, 200, 230}};
    for (int i = 0; i < 6; ++i) {
        const double cx = 54 + i * 44, cy = 344, radius = 14;
        for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); ++y)
            for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); ++x) {
                // A slightly wobbly outline, as a dab of paint lands.
                const double a = std::atan2(y - cy, x - cx);
                const double edge =
                    radius * (1.0 + 0.05 * std::sin(3 * a + i) + 0.03 * std::sin(7 * a + 2 * i));
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const double cover = std::clamp(edge - d + 0.5, 0.0, 1.0);
                if (cover <= 0) continue;
                rgb colour = mix(palette[i], rgb{0, 0, 0}, 0.25 * std::pow(d / edge, 6.0));
                const double light = std::hypot(x - (cx - radius * 0.35), y - (cy - radius * 0.4)) / radius;
                if (light < 0.35) colour = mix(colour, rgb{255, 255, 255}, 0.35 * (1.0 - light / 0.35));
                c.at(x, y) = mix(c.at(x, y), colour, cover);
            }
    }
    // The name over the art.
    TQXFace* serif = TQXFaceCache::MatchFace("serif");
    TQXFace* sans = TQXFaceCache::MatchFace("sans-serif");
    c.text(serif, 52, 42, 236, "Gessary", rgb{0, 0, 0}, 0.35); // a soft shadow first
    const int after = c.text(serif, 52, 40, 234, "Gessary", rgb{255, 248, 236}, 1.0);
    c.text(sans, 26, after + 12, 234, "Sparlite", rgb{250, 214, 120}, 1.0);
    return c;
}

bool write(const painting& c, const std::string& path, bool alpha) {
    std::vector<uint32_t> out(c.pixels.size());
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t i = size_t(y) * size_t(c.width) + size_t(x);
            if (alpha) {
                const uint32_t a = uint32_t(card_coverage(x, y, c.width, c.height) * 255.0 + 0.5);
                out[i] = a << 16 | a << 8 | a;
            } else {
                out[i] = pack(c.pixels[i]);
            }
        }
    return write_rgb_jpeg_file(path.c_str(), c.width, c.height, out.data()) == 0;
}

// The welcome screen's picture, 810 x 502: the same dusk behind its two page panes (40 to 370 and 440 to
// 770 across, 20 to 482 down), hills along its foot and the palette's blobs down the gap between the panes.
painting paint_welcome_picture() {
    constexpr int kWelcomeWidth = 810, kWelcomeHeight = 502;
    painting c(kWelcomeWidth, kWelcomeHeight);
    const rgb top{24, 30, 78}, middle{92, 62, 120}, glow{238, 146, 92};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const double t = double(y) / c.height;
            c.at(x, y) = t < 0.6 ? mix(top, middle, t / 0.6) : mix(middle, glow, (t - 0.6) / 0.4);
        }
    std::mt19937 gen(2718);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const rgb washes[] = {{120, 150, 220}, {230, 140, 150}, {250, 200, 130}, {170, 130, 210}};
    for (int i = 0; i < 70; ++i)
        c.dab(u(gen) * c.width, u(gen) * c.height * 0.8, 24 + u(gen) * 60, washes[i % 4], 0.045, 0, c.height);
    const rgb hills[] = {{110, 76, 118}, {74, 52, 96}, {42, 32, 66}};
    for (int r = 0; r < 3; ++r) {
        const double base = 452 + r * 16, amp = 14 - r * 3;
        for (int x = 0; x < c.width; ++x) {
            const double h = base - amp * (std::sin(x * (0.010 + r * 0.005) + r * 2.1) +
                                           0.4 * std::sin(x * (0.027 + r * 0.007) + r));
            for (int y = std::max(0, int(h)); y < c.height; ++y)
                c.at(x, y) = mix(c.at(x, y), hills[r], 0.92);
        }
    }
    const rgb palette[] = {{250, 214, 120}, {236, 120, 96},  {210, 90, 96},
                           {170, 130, 210}, {150, 200, 230}, {244, 186, 84}};
    for (int i = 0; i < 6; ++i) {
        const double cx = 405, cy = 110 + i * 52, radius = 13;
        for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); ++y)
            for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); ++x) {
                const double a = std::atan2(y - cy, x - cx);
                const double edge =
                    radius * (1.0 + 0.05 * std::sin(3 * a + i) + 0.03 * std::sin(7 * a + 2 * i));
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const double cover = std::clamp(edge - d + 0.5, 0.0, 1.0);
                if (cover <= 0) continue;
                rgb colour = mix(palette[i], rgb{0, 0, 0}, 0.25 * std::pow(d / edge, 6.0));
                const double light = std::hypot(x - (cx - radius * 0.35), y - (cy - radius * 0.4)) / radius;
                if (light < 0.35) colour = mix(colour, rgb{255, 255, 255}, 0.35 * (1.0 - light / 0.35));
                c.at(x, y) = mix(c.at(x, y), colour, cover);
            }
    }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <main resource file> <box definitions> <notice text>\n", argv[0]);
        return 2;
    }
    if (open_resource_file_path(argv[1], fsRdPerm) == -1) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }
    CSplashScreen splash;
    const std::string folder = splash.GetBrandingFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::copy_file(argv[2], splash.SourcePath(0),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec)
        std::filesystem::copy_file(argv[3], splash.SourcePath(2),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot copy the text sources into %s\n", argv[0], folder.c_str());
        return 1;
    }
    const painting picture = paint_picture();
    if (!write(picture, splash.SourcePath(3), false) || !write(picture, splash.SourcePath(4), true)) {
        std::fprintf(stderr, "%s: cannot write the pictures into %s\n", argv[0], folder.c_str());
        return 1;
    }
    // The welcome screen's picture and alpha, in its folder under the names of strings 16 and 17 of the
    // branding names.
    Str255 picture_name{}, alpha_name{}, welcome_name{};
    get_indexed_pstring(picture_name, 9880, 16);
    get_indexed_pstring(alpha_name, 9880, 17);
    get_indexed_pstring(welcome_name, 9880, 19);
    auto text_of = [](const Str255& s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); };
    if (!picture_name[0] || !alpha_name[0] || !welcome_name[0]) {
        std::fprintf(stderr, "%s: the welcome picture has no names\n", argv[0]);
        return 1;
    }
    TQXString1023 app;
    TQXFile::GetAppPath(app, false);
    const std::string welcome_folder = std::string(app.StrGet()) + "/" + text_of(welcome_name) + "/";
    std::filesystem::create_directories(welcome_folder, ec);
    const painting welcome = paint_welcome_picture();
    if (!write(welcome, welcome_folder + text_of(picture_name), false) ||
        !write(welcome, welcome_folder + text_of(alpha_name), true)) {
        std::fprintf(stderr, "%s: cannot write the welcome pictures into %s\n", argv[0],
                     welcome_folder.c_str());
        return 1;
    }
    std::string path;
    if (!splash.ReadTextBoxSources(true) || !splash.ReadNoticeSource() || !splash.ReadPictureSources() ||
        !splash.WriteBrandingFile(true, &path)) {
        std::fprintf(stderr, "%s: cannot build the branding file %s\n", argv[0], path.c_str());
        return 1;
    }
    return 0;
}
