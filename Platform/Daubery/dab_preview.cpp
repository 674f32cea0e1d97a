// The dab preview calls: the dab picture's size, the dab drawn into a buffer, and the brush's
// footprint. Drawing darkens what the buffer holds, so a white buffer shows a black dab.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "Source/Brushes/brush_variant.h"

namespace {

float variant_thinness() {
    BrushVariant* v = engine_current_variant();
    float t = v ? v->thinness : 1.0f;
    return t > 0.0f && t <= 1.0f ? t : 1.0f;
}

// The built dab, or one built now from the current variant when the caller's is not built.
const BrushDab* usable_dab(BrushDab* dab, BrushDab& scratch) {
    if (!dab) dab = current_brush_dab();
    if (dab->built) return dab;
    BrushVariant* v = engine_current_variant();
    if (!v || build_dab_from_variant(scratch, *v) != 0) return nullptr;
    return &scratch;
}

// Darkens the buffer by the dab's coverage (times strength) at the buffer's centre.
void draw_dab(const BrushDab& dab, float radius, float angle, float strength, uint32_t* buffer, int rows,
              int cols, int32_t row_bytes) {
    if (!buffer || rows <= 0 || cols <= 0 || row_bytes < cols * 4) return;
    DabInstance d{};
    d.x = static_cast<float>(cols) * 0.5f;
    d.y = static_cast<float>(rows) * 0.5f;
    d.radius = radius;
    d.angle = angle;
    d.thinness = variant_thinness();
    d.opacity = 1.0f;
    DabRaster raster;
    if (!raster.begin(dab, d)) return;
    std::vector<float> cov(static_cast<size_t>(raster.width()));
    for (int y = std::max(raster.top(), 0); y < std::min(raster.top() + raster.height(), rows); ++y) {
        raster.row(y, cov.data());
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(buffer) +
                                                static_cast<size_t>(y) * row_bytes);
        for (int i = 0; i < raster.width(); ++i) {
            int x = raster.left() + i;
            if (x < 0 || x >= cols || cov[i] <= 0.0f) continue;
            float keep = 1.0f - std::min(1.0f, cov[i] * strength);
            uint32_t p = row[x];
            uint32_t out = p & 0xFF000000u;
            for (int s = 0; s <= 16; s += 8)
                out |= static_cast<uint32_t>(static_cast<float>((p >> s) & 0xFF) * keep + 0.5f) << s;
            row[x] = out;
        }
    }
}

} // namespace

void get_brush_dab_size(Fixed size, Fixed angle, int16_t* height, int16_t* width) {
    BrushVariant* v = engine_current_variant();
    int h = 1, w = 1;
    if (!(v && v->dab_type == dab_single_pixel)) {
        float r = std::clamp(static_cast<float>(size) / 65536.0f, 0.0f, 8000.0f);
        float a = static_cast<float>(angle) / 65536.0f;
        float t = variant_thinness();
        float ca = std::cos(a), sa = std::sin(a);
        float hx = std::sqrt((r * ca) * (r * ca) + (r * t * sa) * (r * t * sa));
        float hy = std::sqrt((r * sa) * (r * sa) + (r * t * ca) * (r * t * ca));
        w = 2 * static_cast<int>(std::ceil(hx)) + 2;
        h = 2 * static_cast<int>(std::ceil(hy)) + 2;
    }
    if (height) *height = static_cast<int16_t>(h);
    if (width) *width = static_cast<int16_t>(w);
}

void display_brush_dab(BrushDab* dab, Fixed size, Fixed angle, uint32_t* buffer, int16_t rows, int16_t cols,
                       int32_t row_bytes) {
    BrushDab scratch;
    const BrushDab* use = usable_dab(dab, scratch);
    if (!use) return;
    draw_dab(*use, static_cast<float>(size) / 65536.0f, static_cast<float>(angle) / 65536.0f, 1.0f, buffer,
             rows, cols, row_bytes);
}

// The footprint: the area one dab reaches at the zoom, all of it shown, shrunk to fit the buffer.
void brush_fpu(uint32_t* buffer, int16_t rows, int16_t cols, int32_t row_bytes, Fixed zoom) {
    BrushVariant* v = engine_current_variant();
    BrushDab scratch;
    const BrushDab* use = usable_dab(nullptr, scratch);
    if (!v || !use) return;
    float z = zoom > 0 ? static_cast<float>(zoom) / 65536.0f : 1.0f;
    float fit = 0.5f * static_cast<float>(std::min(rows, cols)) - 1.0f;
    float radius = std::min(v->radius * z, fit);
    draw_dab(*use, radius, v->base_angle, 8.0f, buffer, rows, cols, row_bytes);
}
