#include "Effects/effect_rows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "Base/general_prefs.h"
#include "Base/user_abort.h"
#include "Color/color_blend.h"
#include "Controls/effect_preview.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"

namespace {

bool pass_on_canvas(const row_pass& pass, const picture* pic) {
    return pic == static_cast<const picture*>(pass.doc);
}

// The canvas's colours alone change (its selection byte stays), as do a layer's while its transparency
// is preserved.
bool pass_colour_only(const row_pass& pass, const picture* pic) {
    return pass.colour_only || pass_on_canvas(pass, pic) ||
           general_prefs.u8(prefs_offset::preserve_transparency) != 0;
}

int32_t pass_origin_h(const row_pass& pass, const picture* pic) {
    return pass_on_canvas(pass, pic) ? 0 : pic->origin_h;
}

int32_t pass_origin_v(const row_pass& pass, const picture* pic) {
    return pass_on_canvas(pass, pic) ? 0 : pic->origin_v;
}

// The rectangle inside the picture and, for a layer, inside the canvas too.
Rect pass_clip(const row_pass& pass, const picture* pic, Rect r) {
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min(r.bottom, pic->height);
    r.right = std::min(r.right, pic->width);
    const canvas* c = pass.doc;
    if (!pass_on_canvas(pass, pic) && c != nullptr) {
        const int32_t oh = pic->origin_h, ov = pic->origin_v;
        r.top = static_cast<int16_t>(std::max<int32_t>(r.top, -ov));
        r.left = static_cast<int16_t>(std::max<int32_t>(r.left, -oh));
        r.bottom = static_cast<int16_t>(std::min<int32_t>(r.bottom, c->height - ov));
        r.right = static_cast<int16_t>(std::min<int32_t>(r.right, c->width - oh));
    }
    return r;
}

// The step the rows go into; false when the pass requires one that holds the area and none could be had.
bool pass_open_step(const row_pass& pass, picture* pic, const Rect* rect, bool mask_only) {
    if (pass.step_required) {
        if (!begin_kept_undo_rect(pass.doc, pic, rect, mask_only, pass.undo_kind)) return false;
    } else if (mask_only) {
        if (pass.doc != nullptr && pic == pass.doc->current_layer)
            begin_layer_undo(pass.doc, rect, true, pass.undo_kind);
        else
            begin_undo_with_rect(pass.doc, rect, true, pass.undo_kind);
    } else if (pass_on_canvas(pass, pic)) {
        begin_undo_rect(pass.doc, rect, pass.undo_kind);
    } else {
        begin_layer_undo_rect(pass.doc, rect, pass.undo_kind);
    }
    set_user_abort_latched(false);
    return true;
}

// The rows written into the preview go there one after another.
struct preview_rows {
    uint32_t* start = nullptr;
    uint32_t* at = nullptr;
    int16_t rows = 0;
    void begin() { start = at = update_effect_preview(); }
    void add(const uint32_t* row, int32_t count) {
        if (at == nullptr) return;
        std::memcpy(at, row, sizeof(uint32_t) * static_cast<size_t>(count));
        at += finish_preview_row(at, static_cast<int16_t>(count));
        ++rows;
    }
    void end() {
        if (start != nullptr) composite_effect_preview(at, rows);
    }
};

void plane_read(IPictureDatabase* db, int32_t y, int32_t x, int32_t count, uint32_t* row) {
    if (db == nullptr) {
        std::fill(row, row + count, 0u);
        return;
    }
    db->pb_get(static_cast<short>(y), static_cast<short>(x), static_cast<short>(count), row);
}

uint32_t row_luminance(uint32_t p) {
    return (30u * ((p >> 16) & 0xff) + 59u * ((p >> 8) & 0xff) + 11u * (p & 0xff) + 50u) / 100u;
}

void finish_layer(const row_pass& pass, picture* pic) {
    if (pass.sink == row_sink::tiles && !pass_colour_only(pass, pic)) (void)update_layer_bounds(pic, 0);
}

bool make_row(const row_pass& pass, picture* pic, int32_t y, int32_t x, int32_t count, const uint32_t* existing,
              uint32_t* out) {
    return pass.maker.make(pass.maker.context, pic, y, x, count, existing, out);
}

// A finished row: into the preview, or into the target's plane.
void emit_row(preview_rows& shown, bool preview, IPictureDatabase* db, int32_t y, int32_t x, int32_t count,
              const uint32_t* row, bool colour_only) {
    if (preview)
        shown.add(row, count);
    else
        write_plane_row(db, y, x, count, row, colour_only);
}

// 32-bit top byte mask value, then red, green, blue: each old pixel e of existing moved toward the new one
// in source by the 16-bit weight p (a its top byte), into source. Kept out of line, so that the pass
// around it leaves the loop its registers.
[[gnu::noinline]] void blend_rect_row(const uint32_t* existing, uint32_t* source, int32_t width, uint32_t p, uint32_t a,
                                      bool colour_only) {
    for (int32_t i = 0; i < width; ++i) {
        if (colour_only)
            source[i] = (existing[i] & 0xff000000u) |
                        (p == 0xffff ? source[i] : blend_rgb(existing[i], source[i], p) & 0x00ffffffu);
        else
            source[i] = composite_fill_pixel(existing[i], source[i], a);
    }
}

// As blend_rect_row, each pixel further weighted by the canvas's selection byte k (coverage 255 - k), or
// its inverse.
[[gnu::noinline]] void blend_selection_row(const uint32_t* existing, const uint32_t* selection, uint32_t* source,
                                           int32_t width, uint32_t p, bool invert, bool colour_only) {
    const uint32_t p_rest = (65536u - p) & 0xffffu;
    for (int32_t i = 0; i < width; ++i) {
        uint32_t k = selection[i] >> 24;
        if (invert) k = 255 - k;
        const uint32_t e = existing[i], s = source[i];
        if (k == 255 || p == 0) {
            source[i] = e;
            continue;
        }
        if (colour_only) {
            uint32_t out;
            if (k == 0 && p == 0xffff)
                out = s;
            else if (k == 0)
                out = blend_rgb(s, e, p_rest);
            else if (p == 0xffff)
                out = blend_rgb(e, s, (255 - k) * 257);
            else
                out = blend_rgb(e, blend_rgb(s, e, p_rest), (255 - k) * 257);
            source[i] = (e & 0xff000000u) | (out & 0x00ffffffu);
        } else {
            uint32_t q = 255 - k;
            if (p != 0xffff) q = (q * p + 0x8000) >> 16;
            source[i] = composite_fill_pixel(e, s, q);
        }
    }
}

// Every pixel of the rectangle moved toward the new row by the opacity.
bool pass_rect(const row_pass& pass) {
    picture* pic = pass.target;
    const bool preview = pass.sink == row_sink::preview;
    const Rect r = pass_clip(pass, pic, pass.rect);
    if (rect_is_empty(r)) return true;
    const int32_t width = r.right - r.left;
    std::unique_ptr<uint32_t[]> rows(new (std::nothrow) uint32_t[static_cast<size_t>(width) * 2]);
    if (!rows) return false;
    uint32_t* source = rows.get();
    uint32_t* existing = source + width;
    if (!preview && !pass_open_step(pass, pic, &pass.rect, false)) return false;
    const uint32_t p = fill_opacity_weight(pass.opacity), a = p >> 8;
    preview_rows shown;
    if (preview) shown.begin();
    IPictureDatabase* db = slot_database(pic->image_plane);
    const bool colour_only = pass_colour_only(pass, pic);
    // A full-strength change of the colours alone needs nothing of the old row.
    const bool read = p != 0xffff || !colour_only || preview || pass.maker.reads_target;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        if (read) plane_read(db, y, r.left, width, existing);
        if (!make_row(pass, pic, y, r.left, width, read ? existing : nullptr, source)) {
            shown.end();
            return false;
        }
        if (read) blend_rect_row(existing, source, width, p, a, colour_only);
        emit_row(shown, preview, db, y, r.left, width, source, colour_only);
    }
    shown.end();
    finish_layer(pass, pic);
    return true;
}

// Each pixel moved by the opacity where the canvas's selection byte (or its inverse) lets it.
bool pass_selection(const row_pass& pass, bool invert) {
    picture* pic = pass.target;
    const bool preview = pass.sink == row_sink::preview;
    const Rect r = pass_clip(pass, pic, pass.rect);
    if (rect_is_empty(r)) return true;
    const int32_t width = r.right - r.left;
    std::unique_ptr<uint32_t[]> rows(new (std::nothrow) uint32_t[static_cast<size_t>(width) * 3]);
    if (!rows) return false;
    uint32_t* existing = rows.get();
    uint32_t* source = existing + width;
    uint32_t* selection = source + width;
    if (!preview && !pass_open_step(pass, pic, &pass.rect, false)) return false;
    const uint32_t p = fill_opacity_weight(pass.opacity);
    preview_rows shown;
    if (preview) shown.begin();
    IPictureDatabase* db = slot_database(pic->image_plane);
    canvas* c = pass.doc;
    IPictureDatabase* canvas_db = c ? slot_database(c->image_plane) : nullptr;
    const bool colour_only = pass_colour_only(pass, pic);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        plane_read(db, y, r.left, width, existing);
        if (pass_on_canvas(pass, pic))
            std::copy_n(existing, width, selection);
        else
            plane_read(canvas_db, y + pass_origin_v(pass, pic), r.left + pass_origin_h(pass, pic), width, selection);
        if (!make_row(pass, pic, y, r.left, width, existing, source)) {
            shown.end();
            return false;
        }
        blend_selection_row(existing, selection, source, width, p, invert, colour_only);
        emit_row(shown, preview, db, y, r.left, width, source, colour_only);
    }
    shown.end();
    finish_layer(pass, pic);
    return true;
}

// The new row's luminance into the current mask channel or, without one, into the target's mask byte; the
// preview shows the values as grey.
bool pass_mask(const row_pass& pass, bool through_selection) {
    picture* pic = pass.target;
    const bool preview = pass.sink == row_sink::preview;
    if (pic == nullptr) return true;
    canvas* c = pass.doc;
    Rect rect = pass.rect;
    auto* entry = c ? static_cast<channel_entry*>(c->current_channel) : nullptr;
    mask_channel* mask = entry != nullptr && is_mask_channel_kind(entry->kind) ? entry->mask : nullptr;
    if (mask != nullptr && c != nullptr && !pass_on_canvas(pass, pic)) {
        rect.top = static_cast<int16_t>(rect.top + pic->origin_v);
        rect.bottom = static_cast<int16_t>(rect.bottom + pic->origin_v);
        rect.left = static_cast<int16_t>(rect.left + pic->origin_h);
        rect.right = static_cast<int16_t>(rect.right + pic->origin_h);
        pic = c;
    }
    const Rect r = pass_clip(pass, pic, rect);
    if (rect_is_empty(r)) return true;
    const int32_t width = r.right - r.left;
    const bool reads = pass.maker.reads_target;
    std::unique_ptr<uint32_t[]> rows(new (std::nothrow) uint32_t[static_cast<size_t>(width) * (reads ? 4 : 3)]);
    if (!rows) return false;
    uint32_t* source = rows.get();
    uint32_t* next = source + width;
    uint32_t* old = next + width;
    uint32_t* target_row = reads ? old + width : nullptr;
    if (!preview && !pass_open_step(pass, pic, &rect, true)) return false;
    const uint32_t p = fill_opacity_weight(pass.opacity);
    preview_rows shown;
    if (preview) shown.begin();
    IPictureDatabase* db = slot_database(pic->image_plane);
    IPictureDatabase* mask_db = mask ? slot_database(mask->plane) : nullptr;
    Rect mb{};
    if (mask) get_mask_bounds(mask, &mb);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        if (mask) {
            if (through_selection) plane_read(db, y, r.left, width, next);
            else std::fill(next, next + width, 0u);
            if (mask_db)
                mask_db->pb_get_mask(static_cast<short>(y - mb.top), static_cast<short>(r.left - mb.left),
                                     static_cast<short>(width), next, 0, false);
        } else {
            plane_read(db, y, r.left, width, next);
        }
        if (through_selection) std::copy_n(next, width, old);
        if (reads) plane_read(db, y, r.left, width, target_row);
        if (!make_row(pass, pic, y, r.left, width, target_row, source)) {
            shown.end();
            return false;
        }
        for (int32_t i = 0; i < width; ++i) {
            const uint32_t lum = row_luminance(source[i]);
            if (mask)
                next[i] = (next[i] & 0xffffff00u) | lum;
            else if (pass_on_canvas(pass, pic))
                next[i] = (next[i] & 0x00ffffffu) | lum << 24;
            else
                next[i] = (next[i] & 0x00ffffffu) | (lum * (next[i] >> 24) / 255) << 24;
        }
        // The existing values the new ones are mixed with.
        if (mask) {
            std::fill(source, source + width, 0u);
            if (mask_db)
                mask_db->pb_get_mask(static_cast<short>(y - mb.top), static_cast<short>(r.left - mb.left),
                                     static_cast<short>(width), source, 0, false);
        } else {
            plane_read(db, y, r.left, width, source);
        }
        for (int32_t i = 0; i < width; ++i) {
            if (mask) {
                if (p != 0xffff)
                    next[i] = (next[i] & 0xff000000u) | (blend_rgb(source[i], next[i], p) & 0x00ffffffu);
            } else if (p == 0xffff) {
                next[i] = (source[i] & 0x00ffffffu) | (next[i] & 0xff000000u);
            } else {
                next[i] = (source[i] & 0x00ffffffu) | (blend_argb(source[i], next[i], p) & 0xff000000u);
            }
        }
        if (through_selection)
            (void)mask_row_by_selection(pic, static_cast<int16_t>(y), r.left, static_cast<int16_t>(width), next, old,
                                        false);
        if (preview) {
            for (int32_t i = 0; i < width; ++i) {
                const uint32_t g = mask ? (next[i] & 0xff) : (next[i] >> 24);
                next[i] = g << 16 | g << 8 | g;
            }
            shown.add(next, width);
        } else if (mask) {
            if (mask_db)
                mask_db->pb_put_mask(static_cast<short>(y - mb.top), static_cast<short>(r.left - mb.left),
                                     static_cast<short>(width), next, 0, false);
        } else {
            write_plane_row(db, y, r.left, width, next, false);
        }
    }
    shown.end();
    return true;
}

} // namespace

void write_plane_row(IPictureDatabase* db, int32_t y, int32_t x, int32_t count, const uint32_t* row, bool colour_only) {
    if (db == nullptr) return;
    if (colour_only)
        db->pb_put_nomask(static_cast<short>(y), static_cast<short>(x), static_cast<short>(count), row);
    else
        db->pb_put(static_cast<short>(y), static_cast<short>(x), static_cast<short>(count), row);
}

bool run_row_pass(const row_pass& pass) {
    if (pass.target == nullptr || pass.maker.make == nullptr) return true;
    switch (pass.blend) {
    case row_blend::rect:
        return pass_rect(pass);
    case row_blend::through_selection:
        return pass_selection(pass, false);
    case row_blend::outside_selection:
        return pass_selection(pass, true);
    case row_blend::mask_luminance:
        return pass_mask(pass, false);
    case row_blend::mask_luminance_through_selection:
        return pass_mask(pass, true);
    }
    return true;
}

uint32_t fill_opacity_weight(double opacity) {
    const double scaled = opacity * 65536.0 + 0.5;
    if (!(scaled > 0.0)) return 0;
    if (scaled >= 65536.0) return 0xffff;
    return static_cast<uint32_t>(scaled);
}

uint32_t composite_fill_pixel(uint32_t e, uint32_t s, uint32_t a) {
    if (a >= 255) return s & 0x00ffffffu;
    if (a == 0) return e;
    const int32_t t = static_cast<int32_t>(e >> 24);
    int32_t ch[3] = {static_cast<int32_t>((e >> 16) & 0xff), static_cast<int32_t>((e >> 8) & 0xff),
                     static_cast<int32_t>(e & 0xff)};
    const int32_t sc[3] = {static_cast<int32_t>((s >> 16) & 0xff), static_cast<int32_t>((s >> 8) & 0xff),
                           static_cast<int32_t>(s & 0xff)};
    const int32_t ai = static_cast<int32_t>(a);
    int32_t n;
    if (t > 0)
        for (int32_t& x : ch)
            x = 255 - (((255 - x) * (255 - t) * 257 + 0x8000) >> 16);
    if (t == 0)
        n = 0;
    else if (t == 255)
        n = 255 - ai;
    else
        n = 255 - ai - (((255 - t) * (255 - ai) * 257 + 0x8000) >> 16);
    const int32_t w = (ai * 257) >> 1;
    for (int i = 0; i < 3; ++i)
        ch[i] = ch[i] + (((sc[i] - ch[i]) * w + 0x4000) >> 15);
    if (n != 0 && n != 255) {
        const int32_t m = std::min({n, ch[0], ch[1], ch[2]});
        const int32_t o = 8355840 / (255 - m);
        for (int32_t& x : ch)
            x = ((x - m) * o + 0x4000) >> 15;
        n = m;
    }
    return static_cast<uint32_t>(n) << 24 | static_cast<uint32_t>(std::clamp(ch[0], 0, 255)) << 16 |
           static_cast<uint32_t>(std::clamp(ch[1], 0, 255)) << 8 | static_cast<uint32_t>(std::clamp(ch[2], 0, 255));
}
