/*
 * Inverts, stores, brings back and makes selections. A canvas owns at most one stored copy,
 * holding the selection's flags, bounds, friskets and mask bytes; storing replaces it, and
 * Reselect copies from it so that it can be used again. The mask lives in the top byte of the
 * image plane's pixels, and the outline and marquee are rebuilt after those bytes change. Commands
 * that support undo open their step before changing anything, commit it once the canvas is in its
 * new state and then record their token.
 */
#include "Selections/selection_commands.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Selections/canvas_selection.h"
#include "Selections/clipboard_sync.h"
#include "Selections/channel_list.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/selection_marquee.h"
#include "Selections/selection_outline.h"
#include "Selections/select_mask.h"
#include "Selections/selection_services.h"
#include "Selections/selection_state.h"
#include "Selections/selection_undo.h"

// The copy a canvas keeps for Reselect.
struct saved_selection {
    uint8_t saved_from_friskets = 0;
    uint8_t saved_mask_present = 0;
    uint8_t saved_is_rectangle = 0;
    // The bounds cut to the canvas when the copy was made. The rows of mask_copy are laid out by
    // this rectangle.
    Rect copied_area{};
    // The bounds as the canvas held them, uncut, so that they come back unchanged.
    Rect stored_bounds{};
    std::vector<uint8_t> mask_copy; // the copied area's top bytes, row after row
    // Nodes owned by this copy. Deleting the struct does not release them, so copies must end in
    // free_selection_copy.
    list_node friskets{};
    // Not owned. The canvas must outlive the copy, because restore_saved_selection_as_drawn writes
    // through this pointer.
    canvas* owner_canvas = nullptr;
};

namespace {

saved_selection* saved_of(const canvas* c) {
    return c ? static_cast<saved_selection*>(c->saved_selection) : nullptr;
}

// A rectangle wholly outside comes back inverted rather than empty: left 120 and right 150 on a
// canvas 100 wide become 120 and 100. Callers test the result with has_area before using it as a
// size.
Rect clamped_to(const canvas* c, Rect r) {
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min<int16_t>(r.bottom, c->height);
    r.right = std::min<int16_t>(r.right, c->width);
    return r;
}

bool has_area(const Rect& r) {
    return r.top < r.bottom && r.left < r.right;
}

// A selection the marquee can show: mask bytes or selected friskets.
bool canvas_holds_selection(const canvas* c) {
    return c->selection_mask_present || c->selection_from_friskets;
}

bool has_friskets(const list_node* head) {
    // A zeroed head has a null next and counts as empty, so a list that was never set up can be
    // asked about.
    return head->next != nullptr && !list_is_empty(head);
}

void open_selection_step(canvas* c, int16_t command) {
    if (selection_undo.selection != nullptr) selection_undo.selection(c, command);
}

void commit_step() {
    if (selection_undo.commit != nullptr) selection_undo.commit();
}

// Puts the copy's top bytes back over the part of its area that still lies in the canvas.
void put_back_mask_bytes(canvas* c, const saved_selection& s) {
    IPictureDatabase* db = slot_database(c->image_plane);
    const Rect area = clamped_to(c, s.copied_area);
    // The byte copy is empty when the selection had no area or no pixels could be read; the
    // canvas's bytes then stay as they are.
    if (db == nullptr || !has_area(area) || s.mask_copy.empty()) return;
    const int copied_width = s.copied_area.right - s.copied_area.left;
    const int width = area.right - area.left;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int y = area.top; y < area.bottom; ++y) {
        // Rows are spaced by the width at copying time, even if the canvas is narrower now. With
        // 10 copied columns of which 6 still fit, the third row starts at byte 20. The copied area
        // never starts below zero, so cutting it again trims only the right and bottom, and the
        // first byte still belongs to the left column.
        const uint8_t* from = s.mask_copy.data() + static_cast<size_t>(y - s.copied_area.top) * copied_width;
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] = uint32_t(from[x]) << 24;
        db->pb_put_alpha(static_cast<short>(y), area.left, static_cast<short>(width), row.data());
    }
}

// A copy of the canvas's selection, or null when memory is short.
saved_selection* copy_of_selection(canvas* c) {
    auto* s = new (std::nothrow) saved_selection;
    if (s == nullptr) return nullptr;
    s->owner_canvas = c;
    s->saved_from_friskets = c->selection_from_friskets;
    s->saved_mask_present = c->selection_mask_present;
    s->saved_is_rectangle = c->selection_is_rect;
    s->stored_bounds = c->selection_bounds;
    s->copied_area = clamped_to(c, c->selection_bounds);
    // A failed copy leaves an initialised empty list, so later walks and the final free meet a
    // proper head.
    if (!copy_frisket_list(&s->friskets, &c->friskets)) list_init(&s->friskets);
    IPictureDatabase* db = slot_database(c->image_plane);
    if (db != nullptr && has_area(s->copied_area)) {
        const int width = s->copied_area.right - s->copied_area.left;
        const int height = s->copied_area.bottom - s->copied_area.top;
        std::vector<uint32_t> row(static_cast<size_t>(width));
        s->mask_copy.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            db->pb_get(static_cast<short>(s->copied_area.top + y), s->copied_area.left, static_cast<short>(width),
                       row.data());
            for (int x = 0; x < width; ++x)
                s->mask_copy[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(row[static_cast<size_t>(x)] >> 24);
        }
    }
    return s;
}

// The copy's flags, bounds, friskets and mask bytes back in its canvas.
void put_back(canvas* c, const saved_selection& s) {
    c->selection_from_friskets = s.saved_from_friskets;
    c->selection_mask_present = s.saved_mask_present;
    c->selection_is_rect = s.saved_is_rectangle;
    c->selection_bounds = s.stored_bounds;
    // The canvas's own friskets are released first and then replaced by copies, which leaves the
    // stored ones for another Reselect.
    free_frisket_list(&c->friskets);
    if (!copy_frisket_list(&c->friskets, &s.friskets)) list_init(&c->friskets);
    put_back_mask_bytes(c, s);
}

// The marquee follows the mask bytes put back; the selection is on and shown.
void show_put_back_selection(canvas* c) {
    // The old outline is released even when the bounds have no area, and then no new one is built.
    release_outline(&c->selection_outline);
    if (has_area(c->selection_bounds))
        (void)rebuild_outline_from_mask(c->image_plane, clamped_to(c, c->selection_bounds), &c->selection_outline);
    marquee_valid = 0;
    c->selection_active = 1;
    (void)set_marquee_visible(true);
}

} // namespace

void free_selection_copy(saved_selection* copy) {
    if (copy == nullptr) return;
    free_frisket_list(&copy->friskets);
    delete copy;
}

// Works on the canvas the copy came from, which need not be the current one. It opens no undo step
// and records nothing.
void restore_saved_selection_as_drawn(const saved_selection* copy) {
    canvas* c = copy ? copy->owner_canvas : nullptr;
    if (c == nullptr) return;
    const bool limited = c->drawing_limited != 0;
    put_back(c, *copy);
    // If drawing was already limited, only the data comes back; the active flag, marquee and
    // drawing mode are left alone.
    if (!limited && (c->selection_from_friskets || c->selection_mask_present)) {
        if (c->selection_is_rect) c->op_rect = clamped_to(c, c->selection_bounds);
        show_put_back_selection(c);
        set_selection_drawing_mode(2);
    }
    invalidate_document_window(c);
}

// The flag governs both the undo step and the recording, so a call without it leaves no trace in
// either.
void invert_selection(bool with_undo) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // An abort the user asked for before the command ends it.
    if (check_user_abort()) {
        // The latch is cleared so that the same abort does not stop the next command too.
        set_user_abort_latched(false);
        return;
    }
    IPictureDatabase* db = slot_database(c->image_plane);
    if (db == nullptr || c->width <= 0) return;
    if (with_undo) open_selection_step(c, kInvertSelectionCommand);
    std::vector<uint32_t> row(static_cast<size_t>(c->width));
    for (int16_t y = 0; y < c->height; ++y) {
        db->pb_get(y, 0, c->width, row.data());
        // Flipping the top byte turns a value v into 255 - v: 0x40 becomes 0xBF. Partly selected
        // pixels stay partly selected, and a second inversion gives back the first values.
        for (uint32_t& p : row)
            p ^= 0xff000000u;
        db->pb_put_alpha(y, 0, c->width, row.data());
    }
    rebuild_selection_outline(nullptr);
    c->selection_is_rect = 0;
    // The mask no longer follows the friskets it was rendered from.
    if (has_friskets(&c->friskets)) free_canvas_friskets(c);
    c->selection_from_friskets = 0;
    // The active flag, the marquee and the drawing mode all follow the mask flag, so an absent
    // mask turns all three off.
    c->selection_active = c->selection_mask_present;
    (void)set_marquee_visible(c->selection_mask_present != 0);
    set_selection_drawing_mode(c->selection_mask_present ? 2 : 0);
    invalidate_document_window(c);
    if (with_undo) {
        commit_step();
        record_selection_command(kInvertSelectionCommand, 0);
    }
}

bool has_saved_selection(const canvas* c) {
    const saved_selection* s = saved_of(c);
    // A copy holding neither friskets nor a mask counts as nothing saved.
    return s != nullptr && (has_friskets(&s->friskets) || s->saved_mask_present);
}

void free_saved_selection(canvas* c) {
    saved_selection* s = saved_of(c);
    if (s == nullptr) return;
    free_selection_copy(s);
    // The pointer is cleared so that a later call cannot free the same copy again.
    c->saved_selection = nullptr;
}

void store_saved_selection(canvas* c) {
    if (!canvas_has_selection(c)) return;
    // The step and both copies must come before the flags, mask and friskets are cleared below;
    // afterwards there is nothing left to copy.
    open_selection_step(c, kRemoveSelectionCommand);
    free_saved_selection(c);
    // Without room for the copy the selection is still removed; Reselect then has nothing to bring back.
    if (saved_selection* s = copy_of_selection(c)) {
        c->saved_selection = s;
        // The step keeps a copy of its own: Reselect's may be replaced before the step is undone.
        if (selection_undo.selection_copy != nullptr) {
            if (saved_selection* kept = copy_of_selection(c)) selection_undo.selection_copy(c, kept);
        }
    }
    set_selection_drawing_mode(0);
    c->selection_active = 0;
    c->selection_from_friskets = 0;
    c->selection_mask_present = 0;
    c->selection_is_rect = 0;
    (void)set_marquee_visible(false);
    // The clearing is given the bounds to work on, so they are set to zero only afterwards.
    clear_selection_mask(c, &c->selection_bounds, 0);
    c->selection_bounds = Rect{0, 0, 0, 0};
    rebuild_selection_outline(nullptr);
    free_canvas_friskets(c);
    invalidate_document_window(c);
    commit_step();
    record_selection_command(kRemoveSelectionCommand, 0);
}

void reselect_saved_selection(canvas* c) {
    if (c == nullptr) return;
    const saved_selection* s = saved_of(c);
    // Without a stored copy the function goes on, because clear_selection leaves the mask and
    // friskets in the canvas and they can be switched on again. That case opens no undo step.
    if (s != nullptr) {
        open_selection_step(c, kReselectCommand);
        put_back(c, *s);
        commit_step();
    }
    // Nothing is shown or recorded when drawing is already limited or the canvas holds no
    // selection.
    if (c->drawing_limited || !(c->selection_from_friskets || c->selection_mask_present)) return;
    if (c->selection_is_rect) c->op_rect = clamped_to(c, c->selection_bounds);
    // The flags stay as they were stored, so a selection made of friskets comes back as one.
    show_put_back_selection(c);
    set_selection_drawing_mode(2);
    invalidate_document_window(c);
    record_selection_command(kReselectCommand, 0);
}

bool make_rectangle_selection(const Rect* rect, int16_t style, bool with_undo) {
    canvas* c = current_canvas;
    if (c == nullptr || slot_database(c->image_plane) == nullptr || rect == nullptr) return false;
    // Parts outside the canvas are cut off: a left edge of -10 becomes 0. The cut rectangle is
    // also the one recorded.
    const Rect area = clamped_to(c, *rect);
    if (!has_area(area)) return false;
    // The path is made before the undo step is opened, so a failure leaves no open step behind.
    frisket* path = new_rectangle_frisket(area);
    if (path == nullptr) return false;
    if (with_undo) open_selection_step(c, kRectangleSelectionCommand);
    (void)set_marquee_visible(false);
    // 0 replaces the selection, 1 adds the rectangle to it, 2 takes the rectangle out of it.
    convert_frisket_to_selection(path, style);
    set_selection_drawing_mode(2);
    // Adding or removing a rectangle need not leave a rectangle, so only a replacement sets the
    // operation area and the rectangle flag.
    if (style == 0) c->op_rect = area;
    c->selection_is_rect = style == 0 ? 1 : 0;
    (void)set_marquee_visible(canvas_holds_selection(c));
    invalidate_document_window(c);
    if (with_undo) commit_step();
    // Recorded even when no undo step was asked for, unlike in invert_selection.
    put_rectangle_selection_token(nullptr, area, style);
    update_last_effect_items();
    return true;
}
