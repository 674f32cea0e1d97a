/*
 * Combines the selection bytes of a picture with the values of a stored mask, in either direction.
 * walk_rows reads both sides a row at a time and writes one of them back, while save_combine and
 * load_combine do the arithmetic for a single pixel. The operation comes from chosen_op, shared
 * state that choose_selection_op must set before a walk starts. copy_layer_mask_to_selection
 * stands apart: it uses neither the operation nor the polarity, and places the mask by its own
 * bounds.
 */
#include "Selections/selection_masks.h"

#include <algorithm>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Selections/channel_list.h"

namespace {

int16_t chosen_op = selection_op_replace;

// The selected amount of the selection byte, and back.
inline int selected(uint8_t t) {
    return 255 - t;
}

inline uint8_t clamp_byte(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Rows of the picture and the mask over area, their top bytes combined by f(mask value, picture byte),
// written to whichever side write_mask says. Rows are read and written whole through the library, so the
// tiles an undo step shares are copied before they change.
template <class Combine>
bool walk_rows(picture* pic, mask_channel* mask, Rect area, bool write_mask, Combine f) {
    IPictureDatabase* pixels = slot_database(pic->image_plane);
    IPictureDatabase* values = slot_database(mask->plane);
    if (pixels == nullptr || values == nullptr) return false;
    // The area is cut to the picture alone, and the mask is then addressed with the same
    // coordinates.
    area.top = std::max<int16_t>(area.top, 0);
    area.left = std::max<int16_t>(area.left, 0);
    area.bottom = std::min<int16_t>(area.bottom, pic->height);
    area.right = std::min<int16_t>(area.right, pic->width);
    const int count = area.right - area.left;
    // Nothing to do counts as success; false is kept for a missing database.
    if (count <= 0 || area.bottom <= area.top) return true;
    std::vector<uint32_t> row(static_cast<size_t>(count)), stored(static_cast<size_t>(count));
    for (int16_t y = area.top; y < area.bottom; ++y) {
        pixels->pb_get(y, area.left, static_cast<short>(count), row.data());
        values->pb_get_mask(y, area.left, static_cast<short>(count), stored.data(), 3, false);
        for (int i = 0; i < count; ++i) {
            const uint8_t v = static_cast<uint8_t>(stored[size_t(i)] >> 24);
            const uint8_t t = static_cast<uint8_t>(row[size_t(i)] >> 24);
            const uint8_t out = f(v, t);
            // On the picture's side the low 24 bits are carried over, so the colour survives a
            // change of selection.
            if (write_mask)
                stored[size_t(i)] = uint32_t(out) << 24;
            else
                row[size_t(i)] = (row[size_t(i)] & 0x00FFFFFFu) | (uint32_t(out) << 24);
        }
        if (write_mask)
            values->pb_put_mask(y, area.left, static_cast<short>(count), stored.data(), 3, false);
        else
            pixels->pb_put_alpha(y, area.left, static_cast<short>(count), row.data());
    }
    return true;
}

} // namespace

uint8_t save_combine(int16_t op, uint8_t view_masked, uint8_t v, uint8_t t) {
    // The operations are defined on selected amounts, so the selection byte is turned round first:
    // t = 55 means 200 selected.
    const int s = selected(t);
    if (view_masked == 0) {
        switch (op) {
        case selection_op_add:
            return clamp_byte(v + s);
        case selection_op_subtract:
            return clamp_byte(v - s);
        case selection_op_intersect:
            // Multiplies the amounts as fractions of 255, with 127 added to round to nearest: 128
            // with 128 gives 16511 / 255 = 64.
            return static_cast<uint8_t>((s * v + 127) / 255);
        default:
            return static_cast<uint8_t>(255 - t);
        }
    }
    switch (op) {
    case selection_op_add:
        // Here v is a masked amount, so adding to the selection lowers it: v = 200 with s = 50
        // gives 150, and it stops at 0.
        return static_cast<uint8_t>(s < v ? v - s : 0);
    case selection_op_subtract:
        return clamp_byte(v + s);
    case selection_op_intersect:
        // Intersects in selected amounts and turns the result back: v = 155 is 100 selected, and
        // with s = 128 that gives 50, stored as 205.
        return static_cast<uint8_t>(255 - (s * (255 - v) + 127) / 255);
    default:
        return t;
    }
}

uint8_t load_combine(int16_t op, uint8_t view_masked, uint8_t t, uint8_t c) {
    // With view_masked 1 the value is the masked amount: as a selected amount it reads 255 - c.
    const int a = view_masked == 0 ? c : 255 - c;
    // The result is always a selection byte, where 255 means not selected, so add lowers it and
    // subtract raises it whatever the mask's polarity: t = 200 with a = 55 gives 145 for add and
    // 255 for subtract.
    switch (op) {
    case selection_op_add:
        return static_cast<uint8_t>(a < t ? t - a : 0);
    case selection_op_subtract:
        return clamp_byte(t + a);
    case selection_op_intersect:
        return static_cast<uint8_t>(255 - (a * (255 - t) + 127) / 255);
    default:
        return static_cast<uint8_t>(255 - a);
    }
}

void choose_selection_op(int16_t op) {
    if (op >= selection_op_replace && op <= selection_op_intersect) chosen_op = op;
}

bool copy_picture_to_mask_tiles(picture* pic, mask_channel* mask, Rect area) {
    if (pic == nullptr || mask == nullptr) return false;
    // Operation and polarity are read once and captured by value, so every pixel of the walk is
    // combined in the same way.
    const int16_t op = chosen_op;
    const uint8_t polarity = mask->view_masked;
    return walk_rows(pic, mask, area, true,
                     [op, polarity](uint8_t v, uint8_t t) { return save_combine(op, polarity, v, t); });
}

bool combine_mask_into_picture(picture* pic, mask_channel* mask, Rect area) {
    if (pic == nullptr || mask == nullptr) return false;
    // An area of another size than the picture is passed over and still reported as success.
    if (area.right - area.left != pic->width || area.bottom - area.top != pic->height) return true;
    const int16_t op = chosen_op;
    const uint8_t polarity = mask->view_masked;
    // walk_rows passes the mask value first, but load_combine takes the selection byte first,
    // hence the changed order.
    return walk_rows(pic, mask, area, false,
                     [op, polarity](uint8_t c, uint8_t t) { return load_combine(op, polarity, t, c); });
}

bool copy_layer_mask_to_selection(canvas* c, mask_channel* mask) {
    if (c == nullptr || mask == nullptr) return false;
    IPictureDatabase* pixels = slot_database(c->image_plane);
    IPictureDatabase* values = slot_database(mask->plane);
    if (pixels == nullptr || values == nullptr || c->width < 1) return false;
    Rect mb;
    get_mask_bounds(mask, &mb);
    // The extent is that of the mask's tiles, not of its bounds; the reads below must stay within
    // it.
    const int mask_rows = values->GetYTiles() * kRipTileSide;
    const int mask_columns = values->GetXTiles() * kRipMaskTileBytesAcross;
    std::vector<uint32_t> row(static_cast<size_t>(c->width));
    for (int16_t y = 0; y < c->height; ++y) {
        // Where the mask holds no value, its fill stands.
        std::fill(row.begin(), row.end(), uint32_t(mask->fill) << 24);
        const int my = y - mb.top;
        if (my >= 0 && my < mask_rows) {
            // The columns that canvas and mask share. With the mask's left edge at -10 and 64
            // columns of tiles, canvas columns 0 to 53 are read from mask column 10 on, and the
            // rest keep the fill.
            const int first = std::max(0, int(mb.left));
            const int last = std::min<int>(c->width, mb.left + mask_columns);
            if (last > first)
                values->pb_get_mask(static_cast<short>(my), static_cast<short>(first - mb.left),
                                    static_cast<short>(last - first), row.data() + first, 3, false);
        }
        pixels->pb_put_alpha(y, 0, c->width, row.data());
    }
    return true;
}

void save_selection_as_new_mask(canvas* c) {
    if (c == nullptr) return;
    mask_channel* mask = new_mask_channel(c, c, nullptr);
    if (mask == nullptr) return;
    if (new_channel_entry(c, c, channel_canvas_mask, mask->name, mask) == nullptr) {
        // Without a list entry nothing else holds the new mask, so it is freed here.
        free_mask_channel(c, mask);
        return;
    }
    // The copy below follows the shared operation, so replace is chosen first; it stays chosen
    // after this call.
    choose_selection_op(selection_op_replace);
    copy_picture_to_mask_tiles(c, mask, Rect{0, 0, c->height, c->width});
}
