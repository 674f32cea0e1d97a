// Paints the pictures of the picture show (600 x 397 each) and writes them as JPEG files into the folder
// given, with the program's own JPEG writer. Everything is drawn here from numbers: nothing is copied in.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "FileFormats/jpeg_files.h"

namespace {

constexpr int kWidth = 600, kHeight = 397;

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
    std::vector<rgb> pixels = std::vector<rgb>(size_t(kWidth) * kHeight, rgb{0, 0, 0});
    rgb& at(int x, int y) { return pixels[size_t(y) * kWidth + size_t(x)]; }
    // A soft round dab of colour: full inside the core, fading out to the radius.
    void dab(double cx, double cy, double radius, const rgb& colour, double opacity) {
        const int x0 = std::max(0, int(cx - radius)), x1 = std::min(kWidth - 1, int(cx + radius) + 1);
        const int y0 = std::max(0, int(cy - radius)), y1 = std::min(kHeight - 1, int(cy + radius) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double d = std::hypot(x - cx, y - cy) / radius;
                if (d >= 1.0) continue;
                const double a = opacity * (d < 0.6 ? 1.0 : 1.0 - (d - 0.6) / 0.4);
                at(x, y) = mix(at(x, y), colour, a);
            }
    }
    // Paper grain: a little noise over everything.
    void grain(std::mt19937& gen, double amount) {
        std::normal_distribution<double> noise(0.0, amount);
        for (rgb& p : pixels) {
            const double n = noise(gen);
            p = {p.r + n, p.g + n, p.b + n};
        }
    }
    bool write(const std::string& path) const {
        std::vector<uint32_t> out(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            out[i] = pack(pixels[i]);
        return write_rgb_jpeg_file(path.c_str(), kWidth, kHeight, out.data()) == 0;
    }
};

// Hills at dusk: a sky from deep blue to warm orange, a low sun and ranges of hills, each nearer one darker.
painting dusk() {
    painting c;
    const rgb top{28, 40, 92}, horizon{244, 160, 92};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            c.at(x, y) = mix(top, horizon, std::pow(double(y) / kHeight, 1.4));
    c.dab(410, 250, 46, rgb{255, 214, 150}, 0.9);
    const rgb ranges[] = {{120, 92, 120}, {86, 66, 100}, {56, 44, 74}, {30, 24, 44}};
    for (int r = 0; r < 4; ++r) {
        const double base = 240 + r * 42, amp = 30 - r * 4;
        for (int x = 0; x < kWidth; ++x) {
            const double h = base - amp * (std::sin(x * (0.011 + r * 0.004) + r * 1.7) +
                                           0.5 * std::sin(x * (0.031 + r * 0.006) + r));
            for (int y = std::max(0, int(h)); y < kHeight; ++y)
                c.at(x, y) = ranges[r];
        }
    }
    std::mt19937 gen(7);
    c.grain(gen, 3.0);
    return c;
}

// Washes: soft overlapping pools of transparent colour on warm paper, as wet paint dries.
painting washes() {
    painting c;
    for (rgb& p : c.pixels)
        p = {246, 240, 226};
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const rgb palette[] = {{64, 118, 182}, {216, 84, 74}, {238, 186, 64}, {92, 158, 112}, {142, 92, 168}};
    for (int i = 0; i < 90; ++i) {
        const rgb& colour = palette[i % 5];
        const double cx = u(gen) * kWidth, cy = u(gen) * kHeight, radius = 20 + u(gen) * 70;
        for (int k = 0; k < 6; ++k)
            c.dab(cx + (u(gen) - 0.5) * radius, cy + (u(gen) - 0.5) * radius, radius * (0.5 + u(gen) * 0.5),
                  colour, 0.07);
    }
    c.grain(gen, 4.0);
    return c;
}

// Strokes: curving brush strokes laid dab by dab, thick in the middle and thin at their ends.
painting strokes() {
    painting c;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            c.at(x, y) = mix(rgb{236, 230, 214}, rgb{214, 204, 184}, double(x + y) / (kWidth + kHeight));
    std::mt19937 gen(23);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const rgb palette[] = {{30, 60, 110}, {180, 50, 40}, {220, 150, 30}, {40, 110, 80}, {20, 20, 30}};
    for (int s = 0; s < 26; ++s) {
        const rgb& colour = palette[s % 5];
        double x = u(gen) * kWidth, y = u(gen) * kHeight;
        double angle = u(gen) * 6.283, turn = (u(gen) - 0.5) * 0.08;
        const double width = 4 + u(gen) * 14;
        const int steps = 60 + int(u(gen) * 120);
        for (int i = 0; i < steps; ++i) {
            const double t = double(i) / steps;
            const double radius = width * std::sin(3.14159 * t) + 1.0;
            c.dab(x, y, radius, colour, 0.35);
            x += std::cos(angle) * 2.0;
            y += std::sin(angle) * 2.0;
            angle += turn;
        }
    }
    c.grain(gen, 2.5);
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const struct {
        const char* name;
        painting (*paint)();
    } pictures[] = {{"1 Dusk.jpg", dusk}, {"2 Washes.jpg", washes}, {"3 Strokes.jpg", strokes}};
    for (const auto& p : pictures) {
        if (!p.paint().write(folder + p.name)) {
            std::fprintf(stderr, "%s: could not write %s\n", argv[0], p.name);
            return 1;
        }
    }
    return 0;
}
