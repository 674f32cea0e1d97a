#include "EditOps/picture_shift.h"

namespace {

void shift_rect(Rect& r, int16_t dh, int16_t dv) {
    r.left = static_cast<int16_t>(r.left + dh);
    r.right = static_cast<int16_t>(r.right + dh);
    r.top = static_cast<int16_t>(r.top + dv);
    r.bottom = static_cast<int16_t>(r.bottom + dv);
}

} // namespace

void shift_picture(picture* pic, int16_t dh, int16_t dv, bool is_document) {
    if (pic == nullptr || (dh == 0 && dv == 0)) return;
    if (is_document) {
        if (pic->op_rect.top < pic->op_rect.bottom) shift_rect(pic->op_rect, dh, dv);
        if (pic->selection_bounds.top < pic->selection_bounds.bottom)
            shift_rect(pic->selection_bounds, dh, dv);
        return;
    }
    pic->origin_h = static_cast<int16_t>(pic->origin_h + dh);
    pic->origin_v = static_cast<int16_t>(pic->origin_v + dv);
    shift_rect(pic->bounds, dh, dv);
}
