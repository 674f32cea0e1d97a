/*
 * Switches whether painting is limited by the selection, writes "not selected" into picture
 * pixels, and clears or moves layers. The requested mode is kept in a global, while the current
 * canvas holds the flags derived from it, so nearly everything here works on current_canvas and
 * does little or nothing without one. The other mode functions go through
 * set_selection_drawing_mode, which keeps the flags, the frame and the mask mode element in step.
 */
#include "Selections/selection_state.h"

#include <algorithm>
#include <vector>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/layer_tree.h"
#include "Platform/Daubery/daubery.h"
#include "Selections/canvas_selection.h"
#include "Selections/select_mask.h"
#include "Selections/selection_marquee.h"
#include "Selections/selection_outline.h"

int16_t selection_drawing_mode = 0;
int16_t layer_move_delta[2] = {0, 0};

namespace {

void (*frame_redraw)() = nullptr;

// Or-ing this in sets only the top byte, so the colour below survives: 0x00123456 becomes
// 0xff123456.
constexpr uint32_t kNotSelected = 0xff000000u;

// Goes depth first, treating each layer as a picture that may own children. A missing or
// uninitialised child list ends that branch.
void clear_selected_marks(picture* owner) {
    list_node* children = layer_children(owner);
    if (children == nullptr || children->next == nullptr) return;
    for (list_node* n = children->next; n != children; n = n->next) {
        layer_header* l = as_layer(n);
        l->selected = 0;
        clear_selected_marks(as_picture(l));
    }
}

} // namespace

// An invalid mode returns before the global changes. A valid one is stored, and the element
// updated, even with no current canvas.
void set_selection_drawing_mode(int16_t mode) {
    if (mode < 0 || mode > 2) return;
    selection_drawing_mode = mode;
    if (canvas* c = current_canvas) {
        if (mode == 0) {
            // The option stays as it was, so that turning the limit on again brings it back.
            c->drawing_limited = 0;
        } else {
            c->drawing_limited = 1;
            c->selection_active = 1;
            set_marquee_visible(true);
            c->drawing_outside_selection = mode == 2 ? 1 : 0;
        }
        set_pen_type();
        if (frame_redraw) frame_redraw();
    }
    set_element_value(kElementMaskMode, get_selection_drawing_mode(), false);
}

void set_drawing_mode_frame_redraw(void (*proc)()) {
    frame_redraw = proc;
}

void turn_selection_drawing_on() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    c->selection_active = 1;
    c->marquee_visible = 1;
    set_selection_drawing_mode(2);
}

void end_selection_drawing_if_empty() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    const bool friskets = c->friskets.next != nullptr && !list_is_empty(&c->friskets);
    if (friskets || c->selection_mask_present) return;
    // Mode 0 leaves the marquee alone, so it is hidden separately below.
    set_selection_drawing_mode(0);
    c->marquee_visible = 0;
}

void clear_selection_mask(picture* pic, const Rect* rect, int16_t flag) {
    (void)flag;
    if (pic == nullptr || rect == nullptr) return;
    IPictureDatabase* db = slot_database(pic->image_plane);
    if (db == nullptr) return;
    // Clipping keeps the row length positive: columns -5 to 10 on a picture 8 wide become 0 to 8.
    const int top = std::max<int>(rect->top, 0), left = std::max<int>(rect->left, 0);
    const int bottom = std::min<int>(rect->bottom, pic->height),
              right = std::min<int>(rect->right, pic->width);
    if (top >= bottom || left >= right) return;
    std::vector<uint32_t> row(static_cast<size_t>(right - left));
    for (int y = top; y < bottom; ++y) {
        db->pb_get(static_cast<short>(y), static_cast<short>(left), static_cast<short>(right - left),
                   row.data());
        for (uint32_t& p : row)
            p |= kNotSelected;
        db->pb_put(static_cast<short>(y), static_cast<short>(left), static_cast<short>(right - left),
                   row.data());
    }
}

void deselect_layers(canvas* c, int16_t flag) {
    (void)flag;
    if (c == nullptr) return;
    clear_selected_marks(c);
    set_current_layer(c, nullptr);
}

void move_layer_by(picture* layer) {
    if (layer == nullptr) return;
    canvas* c = current_canvas;
    // A copy, because the move changes the layer's bounds and the old area must still be redrawn.
    const Rect before = layer->bounds;
    offset_layer_tree(layer, layer_move_delta[0], layer_move_delta[1]);
    if (c != nullptr) {
        redraw_canvas_area(c, &before);
        redraw_canvas_area(c, &layer->bounds);
    }
}

void reset_selection_drawing_mode_if_none(bool asked) {
    if (g_app.layer_selection_hold || !asked) return;
    end_selection_drawing_if_empty();
}

void reset_selection_drawing_mode() {
    reset_selection_drawing_mode_if_none(true);
}
