#include "EditOps/picture_shift.h"

#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

void shift_picture_contents(picture* pic, int16_t dh, int16_t dv, bool is_document) {
    if (pic == nullptr || (dh == 0 && dv == 0)) return;
    if (is_document) {
        if (pic->op_rect.top < pic->op_rect.bottom) pic->op_rect = rect_offset(pic->op_rect, dh, dv);
        if (pic->selection_bounds.top < pic->selection_bounds.bottom)
            pic->selection_bounds = rect_offset(pic->selection_bounds, dh, dv);
        // The layers and the view keep over the same pixels of the canvas.
        for (list_node* n = pic->children.next; n != nullptr && n != &pic->children; n = n->next)
            offset_layer_tree(as_picture(as_layer(n)), dh, dv);
        auto* c = static_cast<canvas*>(pic);
        c->view_centre[0] += int32_t(dh) * 65536;
        c->view_centre[1] += int32_t(dv) * 65536;
        return;
    }
    pic->origin_h = static_cast<int16_t>(pic->origin_h + dh);
    pic->origin_v = static_cast<int16_t>(pic->origin_v + dv);
    pic->bounds = rect_offset(pic->bounds, dh, dv);
}
