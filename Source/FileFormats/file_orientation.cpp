#include "FileFormats/file_orientation.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Scripts/undo_resize_view.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_geometry.h"

namespace {

// One file is read at a time, on the main thread.
int noted_orientation = 1;

// Where an upright pixel comes from in the stored picture of width w and height h: with the sides
// exchanged, upright row y is stored column y (from the right with mirror_h) and upright column x stored
// row x (from the bottom with mirror_v); else the same row and column, mirrored as marked.
struct orientation_map {
    bool exchange, mirror_h, mirror_v;
};

constexpr orientation_map kOrientations[9] = {
    {false, false, false}, // (no value)
    {false, false, false}, {false, true, false}, {false, true, true}, {false, false, true},
    {true, false, false},  {true, false, true},  {true, true, true},  {true, true, false},
};

// The stored canvas point of an upright one, in continuous coordinates, for a stored picture of w by h.
inverse_turn inverse_of(const orientation_map& m, int32_t w, int32_t h) {
    const double sh = m.mirror_h ? -1.0 : 1.0, sv = m.mirror_v ? -1.0 : 1.0;
    const double x0 = m.mirror_h ? w : 0.0, y0 = m.mirror_v ? h : 0.0;
    if (m.exchange) return inverse_turn{0.0, sh, x0, sv, 0.0, y0};
    return inverse_turn{sh, 0.0, x0, 0.0, sv, y0};
}

// A stored rectangle's upright place.
Rect upright_rect(const orientation_map& m, const Rect& r, int32_t w, int32_t h) {
    int32_t left = m.mirror_h ? w - r.right : r.left, right = m.mirror_h ? w - r.left : r.right;
    int32_t top = m.mirror_v ? h - r.bottom : r.top, bottom = m.mirror_v ? h - r.top : r.bottom;
    if (m.exchange) {
        std::swap(left, top);
        std::swap(right, bottom);
    }
    return Rect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

// Mirrors a plane of w by h values in place, row by row.
void mirror_plane(IPictureDatabase* db, int32_t w, int32_t h, const orientation_map& m,
                  std::vector<uint32_t>& a, std::vector<uint32_t>& b) {
    const int32_t rows = m.mirror_v ? (h + 1) / 2 : h;
    for (int32_t y = 0; y < rows; ++y) {
        const int32_t other = m.mirror_v ? h - 1 - y : y;
        db->pb_get(int16_t(y), 0, int16_t(w), a.data());
        if (other != y) db->pb_get(int16_t(other), 0, int16_t(w), b.data());
        if (m.mirror_h) {
            std::reverse(a.begin(), a.begin() + w);
            if (other != y) std::reverse(b.begin(), b.begin() + w);
        }
        db->pb_put(int16_t(other), 0, int16_t(w), a.data());
        if (other != y) db->pb_put(int16_t(y), 0, int16_t(w), b.data());
    }
}

// Fills the upright plane (h wide, w high) from the stored one (w by h) a stored column at a time.
void exchange_plane(IPictureDatabase* from, IPictureDatabase* to, int32_t w, int32_t h,
                    const orientation_map& m, std::vector<uint32_t>& column) {
    for (int32_t y = 0; y < w; ++y) {
        from->pb_get_column(0, int16_t(m.mirror_h ? w - 1 - y : y), int16_t(h), column.data());
        if (m.mirror_v) std::reverse(column.begin(), column.begin() + h);
        to->pb_put(int16_t(y), 0, int16_t(h), column.data());
    }
}

// The canvas's mask channels follow its pixels; false when memory ran short (the masks not yet turned
// keep their place).
bool turn_masks(canvas* c, const orientation_map& m, int32_t w, int32_t h) {
    if (c->masks.next == nullptr) return true;
    const inverse_turn canvas_inverse = inverse_of(m, w, h);
    for (list_node* n = c->masks.next; n != &c->masks; n = n->next) {
        auto* mask = reinterpret_cast<mask_channel*>(n);
        if (slot_database(mask->plane) == nullptr) continue;
        Rect place{};
        get_mask_bounds(mask, &place);
        if (place.right <= place.left || place.bottom <= place.top) continue;
        const Rect upright = upright_rect(m, place, w, h);
        // From the new mask's own coordinates to the old one's: through the canvas.
        inverse_turn t = canvas_inverse;
        t.x0 += t.xx * upright.left + t.xy * upright.top - place.left;
        t.y0 += t.yx * upright.left + t.yy * upright.top - place.top;
        if (!turn_mask_values(mask, int16_t(upright.right - upright.left),
                              int16_t(upright.bottom - upright.top), upright.left, upright.top, t,
                              mask->fill))
            return false;
    }
    return true;
}

} // namespace

void note_file_orientation(int orientation) {
    noted_orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
}

int take_file_orientation() {
    const int o = noted_orientation;
    noted_orientation = 1;
    return o;
}

bool orientation_exchanges_sides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

bool turn_file_picture_upright(picture* pic, int orientation) {
    if (pic == nullptr || orientation <= 1 || orientation > 8) return true;
    const orientation_map& m = kOrientations[orientation];
    const int32_t w = pic->width, h = pic->height;
    if (w < 1 || h < 1) return true;
    picture_database* planes[] = {&pic->image_plane, &pic->wet_plane, &pic->extra_plane, &pic->aux_plane,
                                  &pic->spare_plane};
    std::vector<uint32_t> a, b;
    try {
        a.resize(size_t(std::max(w, h)));
        b.resize(size_t(std::max(w, h)));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    if (!m.exchange) {
        for (picture_database* slot : planes)
            if (IPictureDatabase* db = slot_database(*slot)) mirror_plane(db, w, h, m, a, b);
    } else {
        // Every new plane is made before any old one goes, so that a shortage leaves the picture whole.
        picture_database fresh[std::size(planes)] = {};
        bool made = true;
        for (size_t i = 0; i < std::size(planes) && made; ++i)
            if (slot_database(*planes[i]) != nullptr)
                made = make_plane_slot_like(fresh[i], *planes[i], pic, int16_t(h), int16_t(w));
        if (!made) {
            for (picture_database& slot : fresh)
                release_database_ref(slot);
            report_error(message_out_of_memory);
            return false;
        }
        for (size_t i = 0; i < std::size(planes); ++i) {
            IPictureDatabase* from = slot_database(*planes[i]);
            if (from == nullptr) continue;
            exchange_plane(from, slot_database(fresh[i]), w, h, m, a);
            dispose_database_ref(*planes[i]);
            *planes[i] = fresh[i];
            planes[i]->owner = pic;
        }
        pic->width = int16_t(h);
        pic->height = int16_t(w);
    }
    pic->bounds = Rect{0, 0, pic->height, pic->width};
    if (!pic->is_canvas) return true;
    auto* c = static_cast<canvas*>(pic);
    if (c->selection_bounds.right > c->selection_bounds.left &&
        c->selection_bounds.bottom > c->selection_bounds.top)
        c->selection_bounds = upright_rect(m, c->selection_bounds, w, h);
    if (!turn_masks(c, m, w, h)) {
        report_error(message_out_of_memory);
        return false;
    }
    if (m.exchange) {
        if (c->op_rect.right > c->op_rect.left) c->op_rect = pic->bounds;
        c->view_centre[0] = c->width * 0x8000;
        c->view_centre[1] = c->height * 0x8000;
        // The thumbnails kept are the current canvas's: a canvas read again into it has them at the old size.
        if (c == current_canvas) free_all_thumbnails();
        // A canvas shown already (a file read again into it) shows its new size at once.
        refresh_view_after_resize_exchange(c);
    }
    return true;
}
