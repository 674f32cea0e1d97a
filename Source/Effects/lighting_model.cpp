/*
 * Multiplies pixels by the light that falls on them, for a picture's plane or a plain block in
 * memory. Both ways first place the lights for their rectangle, which stores pixel positions and
 * derived factors in the light records themselves, and then shade row by row from those. The
 * records hold one placement at a time, so a pass has to place the lights anew before its first
 * row.
 */
#include "Effects/lighting_model.h"

#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr int16_t kShadingProgressTitle = 176;

// Returns the channel already shifted into place. With exposure 1, 100 lit by 1.5 gives 150, and
// 200 gives 300, held to 255.
uint32_t channel_of(uint32_t pixel, float sum, float exposure, int shift) {
    const double v = double((pixel >> shift) & 0xff) * double(sum) * double(exposure);
    // Written as a negated test so that NaN gives 0 as well as negative values.
    if (!(v >= 0)) return 0;
    if (v > 255) return 255u << shift;
    return static_cast<uint32_t>(v + 0.5) << shift;
}

// The rows come from alloc_ptr, so they must go back through free_ptr and not delete[].
struct free_block {
    void operator()(uint32_t* p) const { free_ptr(reinterpret_cast<Ptr>(p)); }
};
using row_block = std::unique_ptr<uint32_t[], free_block>;
row_block take_row(int32_t width) {
    return row_block(reinterpret_cast<uint32_t*>(alloc_ptr(width * 4)));
}

} // namespace

// Turns fractions of the rectangle into pixels. For left 100, right 500, an x of 0.25 lands at
// 200. Distance is scaled by the width alone, whatever the height.
void place_light(light_record* l, const Rect& rect) {
    const double w = double(rect.right) - rect.left, h = double(rect.bottom) - rect.top;
    l->target_x = float(rect.left + w * l->x);
    l->target_y = float(rect.top + h * l->y);
    l->pixel_distance = float(w * l->distance);
}

void prepare_light(light_record* l) {
    const double d = l->pixel_distance;
    l->lx = float(l->target_x + d * l->direction_x);
    l->ly = float(l->target_y + d * l->direction_y);
    l->lz = float(d * l->direction_z);
    l->cos_spread = float(std::cos(double(l->spread)));
    l->lz_squared = float(double(l->lz) * l->lz);
    l->z_times_lz = float(double(l->direction_z) * l->lz);
    // Scales the light so that, for a direction of length 1, the target pixel gets a weight of 1:
    // there the distance is d and the cosine 1, and the terms in shade_lighting_row cancel against
    // k. A zero distance or spread gives no finite k, and light_shines leaves that light out.
    l->k = float(d * d / (double(l->lz) / d) / (1 - double(l->cos_spread)));
    const uint32_t c = l->colour;
    l->red_factor = float(l->brightness * double((c >> 16) & 0xff) / 255);
    l->green_factor = float(l->brightness * double((c >> 8) & 0xff) / 255);
    l->blue_factor = float(l->brightness * double(c & 0xff) / 255);
}

bool light_shines(const light_record* l) {
    return l->lz != 0 && std::isfinite(l->k) && std::isfinite(l->lx) && std::isfinite(l->ly);
}

// Needs lights placed in the same coordinates as first_column and row. Source and destination may
// be the same row, as a pixel is read before it is written.
void shade_lighting_row(const uint32_t* source, uint32_t* destination, int32_t count, int32_t first_column,
                        int32_t row) {
    // The lights that add anything, gathered once a row into a list the program keeps (one pass runs at a
    // time), so that no light is tested in the pixel loop.
    static std::vector<light_record*> lights;
    lights.clear();
    for (light_record* l = first_light(); l != nullptr; l = next_light(l))
        if (light_shines(l)) lights.push_back(l);
    const float ambient_r = lighting_setup.ambient_red, ambient_g = lighting_setup.ambient_green,
                ambient_b = lighting_setup.ambient_blue, exposure = lighting_setup.exposure;
    for (light_record* l : lights) {
        l->dy = float(double(l->ly) - row);
        l->dy_squared_plus_lz_squared = float(double(l->dy) * l->dy + l->lz_squared);
        l->dx = float(double(l->lx) - first_column);
        l->dot = float(-(double(l->dy) * l->direction_y + double(l->dx) * l->direction_x + l->z_times_lz));
    }
    for (int32_t i = 0; i < count; ++i) {
        float r = ambient_r, g = ambient_g, b = ambient_b;
        for (light_record* l : lights) {
            const double q = double(l->dx) * l->dx + l->dy_squared_plus_lz_squared;
            if (q > 0) {
                const double inv = 1 / std::sqrt(q);
                const float ca = float(-double(l->dot) * inv);
                if (ca >= l->cos_spread) {
                    // Inverse-square falloff times the slant of the light on the surface (lz *
                    // inv), fading to 0 at the edge of the cone.
                    const double w = inv * inv * inv * l->lz * (double(ca) - l->cos_spread) * l->k;
                    r = float(r + w * l->red_factor);
                    g = float(g + w * l->green_factor);
                    b = float(b + w * l->blue_factor);
                }
            } else {
                r = float(r + double(l->red_factor));
                g = float(g + double(l->green_factor));
                b = float(b + double(l->blue_factor));
            }
            // One column to the right, dx drops by 1 and dot therefore grows by direction_x. This
            // must run for pixels outside the cone too, or the rest of the row would be lit from
            // the wrong place.
            l->dx = float(double(l->dx) - 1);
            l->dot = float(double(l->dot) + l->direction_x);
        }
        const uint32_t p = source[i];
        destination[i] = (p & 0xff000000u) | channel_of(p, r, exposure, 16) | channel_of(p, g, exposure, 8) |
                         channel_of(p, b, exposure, 0);
    }
}

namespace {

void place_all(const Rect& rect) {
    for (light_record* l = first_light(); l != nullptr; l = next_light(l)) {
        // Placing comes first: prepare_light reads the target and pixel distance it sets.
        place_light(l, rect);
        prepare_light(l);
    }
}

} // namespace

// True also when there is nothing to shade; false when memory runs out or the progress display
// asks to stop. Rows written before a stop stay lit, so the caller has to restore them.
bool apply_lighting_to_picture(picture* target, const Rect& rect, bool through_mask) {
    const int32_t width = int32_t(rect.right) - rect.left, height = int32_t(rect.bottom) - rect.top;
    if (target == nullptr || width <= 0 || height <= 0) return true;
    IPictureDatabase* db = slot_database(target->image_plane);
    if (db == nullptr) return true;
    row_block row = take_row(width), unshaded = through_mask ? take_row(width) : nullptr;
    if (row == nullptr || (through_mask && unshaded == nullptr)) return false;
    place_all(rect);
    scoped_progress progress(kShadingProgressTitle);
    float done = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        db->pb_get(static_cast<short>(y), rect.left, static_cast<short>(width), row.get());
        // Shading overwrites the row in place, so the unlit pixels the mask step needs are copied
        // beforehand.
        if (through_mask) std::copy_n(row.get(), width, unshaded.get());
        shade_lighting_row(row.get(), row.get(), width, rect.left, y);
        if (through_mask)
            (void)mask_row_by_selection(target, static_cast<int16_t>(y), rect.left,
                                        static_cast<int16_t>(width), row.get(), unshaded.get(), false);
        db->pb_put(static_cast<short>(y), rect.left, static_cast<short>(width), row.get());
        done = float(double(done) + 1.0 / height);
        if (set_progress_fraction(done, true)) return false;
    }
    return true;
}

void light_pixel_block(const uint32_t* source, uint32_t* destination, int16_t rows, int16_t columns) {
    if (source == nullptr || destination == nullptr || rows <= 0 || columns <= 0) return;
    place_all(Rect{0, 0, rows, columns});
    for (int32_t r = 0; r < rows; ++r)
        shade_lighting_row(source + size_t(r) * size_t(columns), destination + size_t(r) * size_t(columns),
                           columns, 0, r);
}
