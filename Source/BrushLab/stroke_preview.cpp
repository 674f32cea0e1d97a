#include "BrushLab/stroke_preview.h"

#include <algorithm>
#include <cmath>

#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Platform/Daubery/daubery.h"

StrokePreview::StrokePreview(int16_t width, int16_t height, double, int16_t)
    : width_(std::max<int16_t>(width, 1)), height_(std::max<int16_t>(height, 1)),
      count_(std::max(2, width_ * 2)), pixels_(size_t(width_) * size_t(height_), 0xFFFFFF) {}

void StrokePreview::SetColors(uint32_t first, uint32_t second, int16_t square) {
    first_ = first & 0xFFFFFF;
    second_ = second & 0xFFFFFF;
    square_ = std::max<int16_t>(square, 1);
}

void StrokePreview::SetCount(int32_t count) {
    count_ = std::clamp(count, 2, 4000);
}

void StrokePreview::Draw() {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            pixels_[size_t(y) * size_t(width_) + size_t(x)] =
                ((x / square_ + y / square_) & 1) ? second_ : first_;
    const double radius = std::clamp(double(current_variant.radius), 0.5, height_ * 0.45);
    const Fixed angle = Fixed(double(current_variant.base_angle) * 65536.0);
    std::vector<uint32_t> dab;
    for (int32_t i = 0; i < count_; ++i) {
        const double t = double(i) / double(count_ - 1);
        const double pressure = 0.35 + 0.65 * std::sin(t * 3.14159265358979);
        const double size = std::max(0.5, radius * pressure);
        const double cx = radius + t * (width_ - 2 * radius);
        const double cy = height_ * 0.5 + (height_ * 0.5 - radius) * 0.6 * std::sin(t * 6.28318530717959);
        int16_t rows = 0, columns = 0;
        hand_variant_to_engine();
        get_brush_dab_size(Fixed(size * 65536.0), angle, &rows, &columns);
        if (rows <= 0 || columns <= 0) continue;
        dab.assign(size_t(rows) * size_t(columns), 0xFFFFFF);
        display_brush_dab(nullptr, Fixed(size * 65536.0), angle, dab.data(), rows, columns,
                          int32_t(columns) * 4);
        // The dab darkens what lies under it, channel by channel.
        const int left = int(std::lround(cx)) - columns / 2, top = int(std::lround(cy)) - rows / 2;
        for (int r = 0; r < rows; ++r) {
            const int y = top + r;
            if (y < 0 || y >= height_) continue;
            for (int c = 0; c < columns; ++c) {
                const int x = left + c;
                if (x < 0 || x >= width_) continue;
                const uint32_t d = dab[size_t(r) * size_t(columns) + size_t(c)];
                uint32_t& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
                uint32_t out = 0;
                for (int s = 0; s <= 16; s += 8)
                    out |= (((p >> s) & 0xFF) * ((d >> s) & 0xFF) / 255) << s;
                p = out;
            }
        }
    }
}
