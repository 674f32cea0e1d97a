#include "Libraries/generated_patterns.h"

#include <cstring>
#include <iterator>
#include <new>

#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
}

// Between two colours by t of 255.
uint32_t mix(uint32_t a, uint32_t b, int32_t t) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t ca = int32_t((a >> shift) & 0xFF), cb = int32_t((b >> shift) & 0xFF);
        out |= uint32_t(ca + (cb - ca) * t / 255) << shift;
    }
    return out;
}

// Squares of 16 in two warm greys.
uint32_t checks(int32_t x, int32_t y) {
    return ((x / 16 + y / 16) & 1) ? rgb(222, 210, 190) : rgb(96, 84, 74);
}

// Running bond: bricks 32 x 16 with 2-pixel mortar, every other course shifted by half a brick.
uint32_t bricks(int32_t x, int32_t y) {
    const int32_t course = (y / 16) % 4, shifted = (x + (course & 1) * 16) % 32; // four courses a tile
    if (y % 16 < 2 || shifted < 2) return rgb(200, 196, 186);
    // A little colour from course to course, so that the wall does not look printed.
    const int32_t brick = ((x + (course & 1) * 16) / 32) % 2; // the brick across the seam is one
    const int32_t tone = int32_t((uint32_t(course * 7 + brick * 13) % 5) * 6);
    return rgb(uint32_t(150 + tone), uint32_t(62 + tone / 2), 44);
}

// Dots of radius 6 on a 24-pixel grid, their edge smoothed over one pixel.
uint32_t dots(int32_t x, int32_t y) {
    const int32_t dx = x % 24 - 12, dy = y % 24 - 12;
    const int32_t d2 = dx * dx + dy * dy; // inside below 36, outside from 49
    const int32_t t = d2 <= 36 ? 255 : (d2 >= 49 ? 0 : (49 - d2) * 255 / 13);
    return mix(rgb(240, 236, 220), rgb(40, 70, 140), t);
}

// Diagonal stripes 8 wide in three colours, tiling over 48 x 48.
uint32_t stripes(int32_t x, int32_t y) {
    static constexpr uint32_t kColours[] = {rgb(214, 64, 52), rgb(244, 208, 96), rgb(52, 120, 96)};
    return kColours[((x + y) / 16) % 3];
}

constexpr generated_pattern kPatterns[] = {
    {"Checks", 64, 64, checks},
    {"Brick Wall", 64, 64, bricks},
    {"Blue Dots", 48, 48, dots},
    {"Stripes", 48, 48, stripes},
};

} // namespace

int32_t generated_pattern_count() {
    return int32_t(std::size(kPatterns));
}

const generated_pattern* generated_pattern_at(int32_t index) {
    return index >= 0 && index < generated_pattern_count() ? &kPatterns[index] : nullptr;
}

std::vector<uint32_t> generated_pattern_pixels(int32_t index) {
    const generated_pattern* p = generated_pattern_at(index);
    std::vector<uint32_t> px;
    if (!p) return px;
    try {
        px.resize(size_t(p->width) * size_t(p->height));
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (int32_t y = 0; y < p->height; ++y)
        for (int32_t x = 0; x < p->width; ++x)
            px[size_t(y) * size_t(p->width) + size_t(x)] = p->pixel(x, y);
    return px;
}

bool store_generated_patterns(library_file* library) {
    if (!library) return false;
    const uint32_t tiled[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < generated_pattern_count(); ++i) {
        const std::vector<uint32_t> px = generated_pattern_pixels(i);
        Str255 name{};
        set_pstring(name, kPatterns[i].name);
        if (px.empty() || !store_library_picture_item(library, name, kPatterns[i].width, kPatterns[i].height,
                                                      px.data(), kPatterns[i].width, tiled))
            return false;
    }
    return true;
}
