#include "Selections/layer_mask_transparency.h"

#include <algorithm>
#include <vector>

#include "AppShell/app_globals.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/mask_channel.h"

namespace {

constexpr int16_t kNoUndoMessage = 249;
constexpr int16_t kMaskFromTransparencyKind = 39;
constexpr uint16_t kMaskFromTransparencyOpcode = 332;

// A run of one canvas row clipped to what a database holds: canvas columns [first, last) map to database
// column first - left_in_db.
struct row_span {
    int first = 0, last = 0;
};

// Clips the canvas columns [left, right) of canvas row y to a database placed with its corner at
// (top, corner_left) and holding rows by columns; an empty span when the row is outside it.
row_span clip_to(int y, int left, int right, int top, int corner_left, int rows, int columns) {
    row_span s;
    if (y - top < 0 || y - top >= rows) return s;
    s.first = std::max(left, corner_left);
    s.last = std::min(right, corner_left + columns);
    if (s.last < s.first) s.last = s.first;
    return s;
}

int mask_columns(IPictureDatabase* db) {
    return db->GetXTiles() * kRipMaskTileBytesAcross;
}

int mask_rows(IPictureDatabase* db) {
    return db->GetYTiles() * kRipTileSide;
}

Rect union_of(Rect a, Rect b) {
    if (a.top >= a.bottom || a.left >= a.right) return b;
    if (b.top >= b.bottom || b.left >= b.right) return a;
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

} // namespace

// Pixels are 32-bit with the top byte 255 minus coverage; a mask value m scales coverage by m / 256.
bool apply_layer_mask(picture* layer) {
    if (layer == nullptr || layer->layer_mask == nullptr) return false;
    const bool own_pixels =
        (layer->kind == picture_kind_pixel || layer->kind == picture_kind_water_color) &&
        !(layer->kind == picture_kind_pixel && layer->tile_aligned && layer->transform_state >= 1);
    picture* dest = own_pixels ? layer : layer->masked_copy;
    IPictureDatabase* image = dest != nullptr ? slot_database(dest->image_plane) : nullptr;
    IPictureDatabase* mask = slot_database(layer->layer_mask->plane);
    if (image == nullptr || mask == nullptr) return false;
    const Rect b = layer->bounds;
    const int width = b.right - b.left;
    if (width <= 0 || b.bottom <= b.top) return true;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> values;
    try {
        pixels.resize(static_cast<size_t>(width));
        values.resize(static_cast<size_t>(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    Rect mb;
    get_mask_bounds(layer->layer_mask, &mb);
    for (int y = b.top; y < b.bottom; ++y) {
        const row_span p =
            clip_to(y, b.left, b.right, layer->origin_v, layer->origin_h, dest->height, dest->width);
        const int n = p.last - p.first;
        if (n <= 0) continue;
        image->pb_get(static_cast<short>(y - layer->origin_v), static_cast<short>(p.first - layer->origin_h),
                      static_cast<short>(n), pixels.data());
        // Outside the mask's plane the layer keeps its coverage, as compositing shows it.
        std::fill(values.begin(), values.begin() + n, uint8_t{255});
        const row_span m = clip_to(y, p.first, p.last, mb.top, mb.left, mask_rows(mask), mask_columns(mask));
        if (m.last > m.first)
            mask->pb_get_mask_packed(static_cast<short>(y - mb.top), static_cast<short>(m.first - mb.left),
                                     static_cast<short>(m.last - m.first),
                                     values.data() + (m.first - p.first), false);
        for (int i = 0; i < n; ++i) {
            const uint32_t top = pixels[i] >> 24;
            if (top == 0xFF) continue;
            const uint32_t v = values[i];
            pixels[i] = ((255u - ((v * (255u - top)) >> 8)) << 24) | (pixels[i] & 0x00FFFFFFu);
        }
        image->pb_put(static_cast<short>(y - layer->origin_v), static_cast<short>(p.first - layer->origin_h),
                      static_cast<short>(n), pixels.data());
    }
    return true;
}

bool new_layer_mask_from_transparency(picture* source, picture* target, Rect other, bool make_opaque) {
    if (source == nullptr || target == nullptr) return false;
    if (source != target && target->layer_mask != nullptr) delete_layer_mask(target);
    if (target->layer_mask == nullptr && !new_layer_mask(target, union_of(source->bounds, other), 0))
        return false;
    IPictureDatabase* image = slot_database(source->image_plane);
    IPictureDatabase* mask = slot_database(target->layer_mask->plane);
    if (image == nullptr || mask == nullptr) return false;
    const Rect b = source->bounds;
    const int width = b.right - b.left;
    if (width <= 0 || b.bottom <= b.top) return true;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> values;
    try {
        pixels.resize(static_cast<size_t>(width));
        values.resize(static_cast<size_t>(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    Rect mb;
    get_mask_bounds(target->layer_mask, &mb);
    for (int y = b.top; y < b.bottom; ++y) {
        const row_span p =
            clip_to(y, b.left, b.right, source->origin_v, source->origin_h, source->height, source->width);
        const int n = p.last - p.first;
        if (n <= 0) continue;
        const short row = static_cast<short>(y - source->origin_v);
        const short column = static_cast<short>(p.first - source->origin_h);
        image->pb_get(row, column, static_cast<short>(n), pixels.data());
        for (int i = 0; i < n; ++i) {
            const uint32_t top = pixels[i] >> 24;
            values[i] = static_cast<uint8_t>(255u - top);
            if (make_opaque && top != 0xFF) pixels[i] &= 0x00FFFFFFu;
        }
        if (make_opaque) image->pb_put(row, column, static_cast<short>(n), pixels.data());
        const row_span m = clip_to(y, p.first, p.last, mb.top, mb.left, mask_rows(mask), mask_columns(mask));
        if (m.last > m.first)
            mask->pb_put_mask_packed(static_cast<short>(y - mb.top), static_cast<short>(m.first - mb.left),
                                     static_cast<short>(m.last - m.first),
                                     values.data() + (m.first - p.first));
    }
    return true;
}

bool make_layer_mask_from_transparency(int32_t, picture* layer) {
    canvas* c = g_app.current_canvas;
    if (layer == nullptr && c != nullptr) layer = c->current_layer;
    if (c == nullptr || layer == nullptr || layer->kind != picture_kind_pixel) return false;
    if (!begin_undo_record(c, kMaskFromTransparencyKind, static_cast<int16_t>(kMaskFromTransparencyOpcode),
                           false)) {
        report_error(kNoUndoMessage);
        return false;
    }
    // The mask the layer may already have is filled again in place, so the step holds no mask of its own.
    undo_record* r = newest_undo_record();
    r->layer = layer;
    r->saved_mask = nullptr;
    record_command(kMaskFromTransparencyOpcode);
    const bool made = new_layer_mask_from_transparency(layer, layer, Rect{0, 0, c->height, c->width}, true);
    invalidate_canvas_rect(c, &layer->bounds);
    mark_thumbnails_dirty(c, true);
    return made;
}
