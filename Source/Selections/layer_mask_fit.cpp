#include "Selections/layer_mask_fit.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Selections/mask_channel.h"

namespace {

bool same_rect(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Whole tiles needed to cover a reach of n values (n at most 0 needs none).
int tiles_for(int n, int tile) {
    return n > 0 ? (n + tile - 1) / tile : 0;
}

bool fits_16_bits(int v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

// A byte row of n mask values, freed on every way out.
struct value_row {
    uint8_t* bytes;
    explicit value_row(int n) : bytes(new (std::nothrow) uint8_t[size_t(std::max(n, 1))]) {}
    ~value_row() { delete[] bytes; }
    value_row(const value_row&) = delete;
    value_row& operator=(const value_row&) = delete;
};

// A new plane for u with the old plane's constant, m's values copied into it at (at_row, at_column) from
// u's corner, put in the old plane's place (which is released). False, the mask as it was, without the
// plane or a row buffer.
bool replace_plane(mask_channel* mask, const Rect& u, const Rect& m, int at_row, int at_column) {
    IPictureDatabase* old = slot_database(mask->plane);
    if (old == nullptr) return false;
    const int height = u.bottom - u.top, width = u.right - u.left;
    if (height < 1 || width < 1) return false;
    picture_database slot{};
    if (!make_plane_slot(slot, mask->plane.owner, static_cast<int16_t>(height),
                         static_cast<int16_t>((width + 3) / 4), old->GetConstValue(), tdt_pixels, 0.0, 0.0))
        return false;
    slot.owns = mask->plane.owns;
    const int count = m.right - m.left;
    value_row row(count);
    if (row.bytes == nullptr) {
        dispose_database_ref(slot);
        return false;
    }
    IPictureDatabase* fresh = slot_database(slot);
    for (int r = 0; r < m.bottom - m.top; ++r) {
        old->pb_get_mask_packed(static_cast<short>(r), 0, static_cast<short>(count), row.bytes, false);
        fresh->pb_put_mask_packed(static_cast<short>(at_row + r), static_cast<short>(at_column),
                                  static_cast<short>(count), row.bytes);
    }
    dispose_database_ref(mask->plane);
    mask->plane = slot;
    return true;
}

// The mask's plane now covers u from its first row and column.
void place_mask(mask_channel* mask, const Rect& u) {
    mask->bounds = Rect{0, 0, static_cast<int16_t>(u.bottom - u.top), static_cast<int16_t>(u.right - u.left)};
    mask->origin_h = u.left;
    mask->origin_v = u.top;
}

} // namespace

bool grow_layer_mask_in_place(mask_channel* mask, Rect* u, const Rect& m) {
    IPictureDatabase* db = mask != nullptr ? slot_database(mask->plane) : nullptr;
    if (db == nullptr || u == nullptr) return false;
    const int top = tiles_for(m.top - u->top, kMaskTileRows);
    const int left = tiles_for(m.left - u->left, kMaskTileValues);
    const int bottom = tiles_for(u->bottom - m.bottom, kMaskTileRows);
    const int right = tiles_for(u->right - m.right, kMaskTileValues);
    const int t = m.top - kMaskTileRows * top, l = m.left - kMaskTileValues * left;
    const int b = m.bottom + kMaskTileRows * bottom, r = m.right + kMaskTileValues * right;
    if (!fits_16_bits(t) || !fits_16_bits(l) || !fits_16_bits(b) || !fits_16_bits(r)) return false;
    if (!db->resize_database(static_cast<short>(top), static_cast<short>(left), static_cast<short>(bottom),
                             static_cast<short>(right)))
        return false;
    *u = Rect{static_cast<int16_t>(t), static_cast<int16_t>(l), static_cast<int16_t>(b), static_cast<int16_t>(r)};
    return true;
}

bool rebuild_layer_mask_shifted(mask_channel* mask, Rect* u, const Rect& m) {
    if (mask == nullptr || u == nullptr || slot_database(mask->plane) == nullptr) return false;
    const Rect joined = rect_union_of_edges(*u, m);
    // Whole tiles from the new corner, so that later growth on the right and bottom stays in place.
    const int width = tiles_for(joined.right - joined.left, kMaskTileValues) * kMaskTileValues;
    const int height = tiles_for(joined.bottom - joined.top, kMaskTileRows) * kMaskTileRows;
    const int right = joined.left + width, bottom = joined.top + height;
    if (!fits_16_bits(right) || !fits_16_bits(bottom)) {
        *u = m;
        return false;
    }
    const Rect grown{joined.top, joined.left, static_cast<int16_t>(bottom), static_cast<int16_t>(right)};
    if (!replace_plane(mask, grown, m, m.top - grown.top, m.left - grown.left)) {
        *u = m;
        return false;
    }
    *u = grown;
    return true;
}

bool fit_layer_mask(picture* layer, const Rect* clip, bool force) {
    mask_channel* mask = layer != nullptr ? layer->layer_mask : nullptr;
    if (mask == nullptr || slot_database(mask->plane) == nullptr) return false;
    const Rect o = mask->layer_bounds, l = layer->bounds;
    if (!force && same_rect(o, l)) return true;
    Rect m;
    get_mask_bounds(mask, &m);
    const int dt = l.top - o.top, dl = l.left - o.left, db = l.bottom - o.bottom, dr = l.right - o.right;
    Rect u;
    if (dt == db && dl == dr) {
        // Moved whole: the values go with the layer, and the plane still reaches over the clip.
        const Rect moved = rect_offset(m, dl, dt);
        u = clip != nullptr ? rect_union(moved, *clip) : moved;
        if (!same_rect(u, moved) &&
            !replace_plane(mask, u, m, moved.top - u.top, moved.left - u.left))
            return false;
    } else {
        u = rect_union(l, m);
        if (!same_rect(u, m)) {
            const bool grown = u.left == m.left ? grow_layer_mask_in_place(mask, &u, m)
                                                : rebuild_layer_mask_shifted(mask, &u, m);
            if (!grown) return false;
        }
    }
    place_mask(mask, u);
    mask->layer_bounds = l;
    return true;
}
