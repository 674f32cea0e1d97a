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

// One box pass of half-width h along a row of n values, edges extended; scratch holds n values. The sum
// slides along the row; only the ends read past it.
void box_pass_row(uint8_t* line, int32_t n, int32_t h, uint8_t* scratch) {
    if (h <= 0 || n <= 0) return;
    const int32_t w = 2 * h + 1;
    auto at = [&](int32_t i) { return line[std::clamp(i, 0, n - 1)]; };
    int32_t sum = 0;
    for (int32_t i = -h; i <= h; ++i)
        sum += at(i);
    int32_t i = 0;
    for (; i < n && i - h <= 0; ++i) {
        scratch[i] = static_cast<uint8_t>((sum + w / 2) / w);
        sum += at(i + h + 1) - at(i - h);
    }
    for (; i + h + 1 < n; ++i) {
        scratch[i] = static_cast<uint8_t>((sum + w / 2) / w);
        sum += line[i + h + 1] - line[i - h];
    }
    for (; i < n; ++i) {
        scratch[i] = static_cast<uint8_t>((sum + w / 2) / w);
        sum += at(i + h + 1) - at(i - h);
    }
    std::copy(scratch, scratch + n, line);
}

// The same pass down the columns of rows x columns values, all columns at once (one running sum a
// column), from in to out.
void box_pass_columns(const uint8_t* in, uint8_t* out, int32_t rows, int32_t columns, int32_t h,
                      int32_t* sums) {
    const int32_t w = 2 * h + 1;
    auto row = [&](int32_t y) { return in + static_cast<size_t>(std::clamp(y, 0, rows - 1)) * columns; };
    std::fill(sums, sums + columns, 0);
    for (int32_t y = -h; y <= h; ++y) {
        const uint8_t* r = row(y);
        for (int32_t x = 0; x < columns; ++x)
            sums[x] += r[x];
    }
    for (int32_t y = 0; y < rows; ++y) {
        uint8_t* o = out + static_cast<size_t>(y) * columns;
        const uint8_t *enter = row(y + h + 1), *leave = row(y - h);
        for (int32_t x = 0; x < columns; ++x) {
            o[x] = static_cast<uint8_t>((sums[x] + w / 2) / w);
            sums[x] += enter[x] - leave[x];
        }
    }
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
    const bool room =
        RIP_instance().GetTileManager().memory_prep(2 * cells + 13 * static_cast<uint64_t>(columns));
    std::unique_ptr<uint8_t[]> mask(room ? new (std::nothrow) uint8_t[cells] : nullptr);
    std::unique_ptr<uint8_t[]> other(room ? new (std::nothrow) uint8_t[cells] : nullptr);
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[static_cast<size_t>(columns)]);
    std::unique_ptr<int32_t[]> sums(new (std::nothrow) int32_t[static_cast<size_t>(columns)]);
    std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[static_cast<size_t>(columns)]);
    if (!mask || !other || !scratch || !sums || !row) {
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
            box_pass_row(mask.get() + static_cast<size_t>(y) * columns, columns, h, scratch.get());
    for (int32_t h : widths) {
        if (h <= 0) continue;
        box_pass_columns(mask.get(), other.get(), rows, columns, h, sums.get());
        std::swap(mask, other);
    }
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
