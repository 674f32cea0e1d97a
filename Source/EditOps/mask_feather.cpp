#include "EditOps/mask_feather.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Selections/frisket_render.h"

namespace {

constexpr int16_t kOutOfMemory = 11;
constexpr int32_t kPasses = 3;

// One box pass of half-width h over n values spaced by stride, edges extended; scratch holds n values.
void box_pass(uint8_t* line, size_t stride, int32_t n, int32_t h, uint8_t* scratch) {
    if (h <= 0 || n <= 0) return;
    const int32_t w = 2 * h + 1;
    auto at = [&](int32_t i) { return line[static_cast<size_t>(std::clamp(i, 0, n - 1)) * stride]; };
    int32_t sum = 0;
    for (int32_t i = -h; i <= h; ++i)
        sum += at(i);
    for (int32_t i = 0; i < n; ++i) {
        scratch[i] = static_cast<uint8_t>((sum + w / 2) / w);
        sum += at(i + h + 1) - at(i - h);
    }
    for (int32_t i = 0; i < n; ++i)
        line[static_cast<size_t>(i) * stride] = scratch[i];
}

} // namespace

void feather_box_widths(int32_t radius, int32_t widths[3]) {
    radius = std::max(radius, 0);
    for (int32_t i = 0; i < kPasses; ++i)
        widths[i] = radius / kPasses + (i < radius % kPasses ? 1 : 0);
}

bool feather_mask(Rect* area, Fixed radius, picture* pic, int16_t plane, bool recompute_bounds) {
    if (area == nullptr || pic == nullptr || radius <= 0) return true;
    IPictureDatabase* db = slot_database(plane == frisket_plane_feather ? pic->aux_plane : pic->image_plane);
    if (db == nullptr) return true;
    const int32_t r = static_cast<int32_t>((int64_t{radius} + 0xffff) >> 16);
    const int32_t height = pic->height, width = pic->width;
    // The area grown by the radius is what changes; another radius around it is what it reads.
    const int32_t top = std::max(0, area->top - r), left = std::max(0, area->left - r);
    const int32_t bottom = std::min(height, area->bottom + r), right = std::min(width, area->right + r);
    if (top >= bottom || left >= right) return true;
    const int32_t read_top = std::max(0, top - r), read_left = std::max(0, left - r);
    const int32_t read_bottom = std::min(height, bottom + r), read_right = std::min(width, right + r);
    const int32_t rows = read_bottom - read_top, columns = read_right - read_left;

    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    const bool room = RIP_instance().GetTileManager().memory_prep(cells + 8 * static_cast<uint64_t>(columns));
    std::unique_ptr<uint8_t[]> mask(room ? new (std::nothrow) uint8_t[cells] : nullptr);
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow)
                                           uint8_t[static_cast<size_t>(std::max(rows, columns))]);
    std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[static_cast<size_t>(columns)]);
    if (!mask || !scratch || !row) {
        report_error(kOutOfMemory);
        return false;
    }
    for (int32_t y = 0; y < rows; ++y) {
        db->pb_get(static_cast<short>(read_top + y), static_cast<short>(read_left),
                   static_cast<short>(columns), row.get());
        uint8_t* out = mask.get() + static_cast<size_t>(y) * columns;
        for (int32_t x = 0; x < columns; ++x)
            out[x] = static_cast<uint8_t>(row[static_cast<size_t>(x)] >> 24);
    }
    int32_t widths[kPasses];
    feather_box_widths(r, widths);
    for (int32_t h : widths)
        for (int32_t y = 0; y < rows; ++y)
            box_pass(mask.get() + static_cast<size_t>(y) * columns, 1, columns, h, scratch.get());
    for (int32_t h : widths)
        for (int32_t x = 0; x < columns; ++x)
            box_pass(mask.get() + x, static_cast<size_t>(columns), rows, h, scratch.get());
    const int32_t n = right - left;
    for (int32_t y = top; y < bottom; ++y) {
        db->pb_get(static_cast<short>(y), static_cast<short>(left), static_cast<short>(n), row.get());
        const uint8_t* in = mask.get() + static_cast<size_t>(y - read_top) * columns + (left - read_left);
        for (int32_t x = 0; x < n; ++x)
            row[static_cast<size_t>(x)] =
                (row[static_cast<size_t>(x)] & 0x00ffffffu) | (uint32_t{in[x]} << 24);
        db->pb_put(static_cast<short>(y), static_cast<short>(left), static_cast<short>(n), row.get());
    }
    *area = Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                 static_cast<int16_t>(right)};
    if (recompute_bounds && !pic->is_canvas) update_layer_bounds(pic, 0);
    return true;
}

void install_mask_feather() {
    set_mask_feather_proc(feather_mask);
}
