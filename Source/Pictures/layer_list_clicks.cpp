// Clicks in the Layers list: the zones of a row (eye, lock, group thumbnail), selection, double clicks
// and dragging a layer to another row; the list's scrolling and tool tips.
#include <algorithm>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/context_menus.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_attribute_dialogs.h"
#include "Pictures/layer_attributes.h"
#include "Pictures/layer_command_services.h"
#include "Pictures/liquid_ink_options.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_palette_commands.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/select_mask.h"
#include "Selections/selection_state.h"
#include "Shapes/selection_path_tokens.h"

// Click raises this flag around its deselect_layers call and lowers it straight after.
bool layer_list_busy = false;

namespace {

constexpr int16_t kEyeWidth = 19;
constexpr int16_t kThumbIndent = 22;
constexpr int16_t kLockSide = 14;
constexpr int16_t kShellTexts = 400;
constexpr int16_t kCanvasLabel = 123;
constexpr int16_t kLayerMoveCommand = 150;
constexpr uint16_t kShiftModifier = 0x200;
// Elements that Click disables when it ends with no layer selected.
constexpr int16_t kDisabledWithoutLayer[] = {295, 290, 186, 187, 196};
constexpr uint16_t kContextPress = 0x1000; // the context press, without Ctrl, Shift or Alt
constexpr uint16_t kOtherModifiers = 0x0100 | 0x0200 | 0x0800;

// One holder per menu: a holder keeps the menu it made first.
list_context_menu_holder* g_menu_holders[2] = {nullptr, nullptr};

// The right and bottom edges lie outside, so adjoining rectangles never both claim a point.
bool point_in(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

list_node* node_of(picture* l) {
    return as_node(static_cast<layer_header*>(l));
}

// A null next marks a child list that was never set up; it counts as having no children, just like
// an empty one.
bool has_children(picture* l) {
    list_node* kids = layer_children(l);
    return kids != nullptr && kids->next != nullptr && !list_is_empty(kids);
}

void invalidate_layer(canvas* c, picture* l) {
    Rect area;
    get_layer_bounds(l, &area);
    invalidate_canvas_rect(c, &area);
}

// Sets the given state instead of toggling, so children that differed from one another all end up
// like their parent, at every depth.
void set_hidden_below(picture* owner, bool hidden) {
    list_node* kids = layer_children(owner);
    if (kids == nullptr || kids->next == nullptr) return;
    for (list_node* n = kids->next; n != kids; n = n->next) {
        picture* l = as_picture(as_layer(n));
        if (hidden)
            l->flags |= layer_flag_hidden;
        else
            l->flags &= ~layer_flag_hidden;
        set_hidden_below(l, hidden);
    }
}

// Works as set_hidden_below does, for the lock flag: a child's own earlier lock state is
// overwritten.
void set_locked_below(picture* owner, bool locked) {
    list_node* kids = layer_children(owner);
    if (kids == nullptr || kids->next == nullptr) return;
    for (list_node* n = kids->next; n != kids; n = n->next) {
        picture* l = as_picture(as_layer(n));
        if (locked)
            l->flags |= layer_flag_locked;
        else
            l->flags &= ~layer_flag_locked;
        set_locked_below(l, locked);
    }
}

// The layer of row q moved so that it takes row z (the canvas list's bottom for the last layer row),
// unless that would put it among a pixel layer's own children. A move that ends where it began leaves no
// step and records nothing.
void drag_to_row(canvas* c, picture* item, int16_t q, int16_t z, int16_t last_layer_row) {
    list_node* after = nullptr;
    if (z == last_layer_row) {
        after = &c->children;
    } else {
        // Rows run from the top-most layer down, while the list runs from the bottom up, so
        // inserting after a node puts the item one row above it. Moving up, that node is row z
        // itself. Moving down, taking the item out shifts the later rows up by one, so row z + 1
        // is used: with rows A, B, C, D, dragging A to row 2 inserts it after D and gives B, C, A,
        // D.
        picture* entry = layer_row_with_depth(z < q ? z : static_cast<int16_t>(z + 1), nullptr);
        if (entry == nullptr) return;
        picture* top = list_walk_top_level(entry);
        if (top != nullptr && top->kind != picture_kind_group) return;
        after = node_of(entry);
    }
    // The predecessor is noted before the move, because comparing it afterwards is how a move that
    // changed nothing is detected.
    list_node* before = node_of(item)->prev;
    if (after == node_of(item) || !move_layer_after(item, after)) return;
    if (node_of(item)->prev == before) {
        // The newest step is discarded only if it is the reordering step of this command; an
        // unrelated earlier step has to survive. It is unlinked before being released so that the
        // undo list never points at freed memory.
        if (newest_undo_step_is(undo_kind_layer_reordered, kLayerMoveCommand)) {
            undo_record* r = newest_undo_record();
            unlink_undo_record(r);
            release_undo_record(r);
        }
        return;
    }
    // Recorded by its new predecessor, so this has to follow the move.
    record_floater_move(item, node_of(item)->prev);
    invalidate_layer(c, item);
}

// Counts whole rows only: a list 100 high with cells of 30 gives 3. A cell height of zero or less
// gives 0 instead of a division by zero.
int16_t visible_rows(CFloThumbList& list) {
    const int16_t h = list.CellHeight();
    return h > 0 ? static_cast<int16_t>(layer_list_height() / h) : 0;
}

} // namespace

// A square 6 smaller than the cell, with 3 of margin above and below, moved right by a cell height
// plus 2 for each level. With cells of 30 the side is 24, and the left edge is 22 from the row's
// edge at depth 1 and 54 at depth 2.
Rect CFloThumbList::thumbnail_rect(int16_t depth, const Rect& row) {
    const int16_t t = static_cast<int16_t>(CellHeight() - 6);
    const auto left = static_cast<int16_t>(row.left + kThumbIndent + (depth - 1) * (CellHeight() + 2));
    const auto top = static_cast<int16_t>(row.top + 3);
    return Rect{top, left, static_cast<int16_t>(top + t), static_cast<int16_t>(left + t)};
}

// The same square moved one cell height to the right, which leaves a gap of 6 between the layer
// thumbnail and the mask thumbnail.
Rect CFloThumbList::mask_thumbnail_rect(int16_t depth, const Rect& row) {
    Rect r = thumbnail_rect(depth, row);
    const int16_t h = CellHeight();
    r.left = static_cast<int16_t>(r.left + h);
    r.right = static_cast<int16_t>(r.right + h);
    return r;
}

// Only a hit on a group's thumbnail counts; true tells the caller that the click was used. Closing
// also recomputes the group's bounds. Redrawing and correcting the scroll position are left to
// Click, as the number of rows may have changed.
bool CFloThumbList::toggle_group_open_at(picture* layer, int16_t depth, const Rect& row, Point point) {
    if (layer == nullptr || layer->kind != picture_kind_group) return false;
    if (!point_in(thumbnail_rect(depth, row), point)) return false;
    layer->group_open = layer->group_open ? 0 : 1;
    if (!layer->group_open) compute_group_bounds(layer);
    return true;
}

// The layer's own flag is flipped first, and its new value is then imposed on everything below it.
// A locked child of an unlocked group therefore stays locked when the group is locked, and is
// unlocked along with it the next time.
void toggle_layer_lock(picture* layer) {
    if (layer == nullptr || layer == current_canvas) return;
    layer->flags ^= layer_flag_locked;
    if (layer->kind == picture_kind_group || has_children(layer))
        set_locked_below(layer, (layer->flags & layer_flag_locked) != 0);
}

bool CFloThumbList::toggle_lock_at(picture* layer, const Rect& row, Point point) {
    if (layer == nullptr || layer == current_canvas) return false;
    const Rect lock{static_cast<int16_t>(row.bottom - 2 - kLockSide),
                    static_cast<int16_t>(row.right - 2 - kLockSide), static_cast<int16_t>(row.bottom - 2),
                    static_cast<int16_t>(row.right - 2)};
    if (!point_in(lock, point)) return false;
    toggle_layer_lock(layer);
    return true;
}

// Handles a press in the eye column, including a drag over several rows. It waits for the release,
// works out the row there and changes every row between the two that began in the same state as
// the pressed one. The list is marked for redrawing here, but recording and the other updates stay
// with Click. A press outside the column returns false at once.
bool CFloThumbList::track_visibility_clicks(picture* item, int16_t row, const Rect& row_rect, Point point,
                                            const Rect& list) {
    if (point.h < row_rect.left || point.h >= row_rect.left + kEyeWidth) return false;
    canvas* c = current_canvas;
    while (is_mouse_still_down()) {
    }
    Point release;
    get_mouse(&release);
    const int16_t h = CellHeight();
    // A release above or below the list counts as its first or last visible line. The row is then
    // limited to existing items: with first visible row 4, cells of 30 and a release 75 below the
    // top, it is row 6.
    release.v = std::clamp<int16_t>(release.v, list.top, static_cast<int16_t>(list.bottom - 1));
    const int16_t items = ItemCount();
    const int16_t last = static_cast<int16_t>(
        std::clamp<int>(FirstVisible() + (release.v - list.top) / h, 0, std::max<int>(items - 1, 0)));
    // Read before the loop, because the loop flips this very flag on the pressed item.
    const bool was_hidden = (item->flags & layer_flag_hidden) != 0;
    for (int16_t r = std::min(row, last); r <= std::max(row, last); ++r) {
        picture* l = r == items - 1 ? c : layer_row_with_depth(r, nullptr);
        // Rows already in the target state are skipped, so a mixed range ends up uniform. This
        // also protects children: once set_hidden_below has changed them along with their group,
        // they no longer match was_hidden and are not flipped back.
        if (l == nullptr || ((l->flags & layer_flag_hidden) != 0) != was_hidden) continue;
        l->flags ^= layer_flag_hidden;
        const bool hidden = (l->flags & layer_flag_hidden) != 0;
        // The canvas has no layer bounds of its own to invalidate here, so the full document
        // rectangle is used.
        if (l == c) {
            Rect all{0, 0, c->height, c->width};
            invalidate_canvas_rect(c, &all);
        } else {
            if (l->kind == picture_kind_group || has_children(l)) set_hidden_below(l, hidden);
            invalidate_layer(c, l);
        }
    }
    mark_thumbnails_dirty(c, true);
    redraw_element(kElementFloaterList, false);
    return true;
}

// Searches by kind and gives the first match; null covers a missing canvas, a channel list not set
// up and a list without a layer mask entry.
channel_entry* find_layer_mask_channel(canvas* c) {
    if (c == nullptr || c->channels.next == nullptr) return nullptr;
    for (list_node* n = c->channels.next; n != &c->channels; n = n->next) {
        auto* entry = reinterpret_cast<channel_entry*>(n);
        if (entry->kind == channel_layer_mask) return entry;
    }
    return nullptr;
}

// Switches between a layer's image and its mask, for a selected layer that has a mask. While the
// mask is current only the layer thumbnail reacts, and it picks the first channel of the list;
// otherwise only the mask thumbnail reacts. A click on the thumbnail already in use returns false
// and records nothing.
bool CFloThumbList::choose_channel_at(picture* layer, int16_t depth, const Rect& row, Point point) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr || layer == c || !layer->selected || layer->layer_mask == nullptr)
        return false;
    channel_entry* chosen = nullptr;
    if (layer_mask_is_current_channel(c, layer)) {
        if (!point_in(thumbnail_rect(depth, row), point) || c->channels.next == nullptr ||
            list_is_empty(&c->channels))
            return false;
        chosen = reinterpret_cast<channel_entry*>(c->channels.next);
    } else {
        if (!point_in(mask_thumbnail_rect(depth, row), point)) return false;
        chosen = find_layer_mask_channel(c);
        if (chosen == nullptr) return false;
    }
    set_current_channel(c, chosen);
    record_select_mask(c, chosen);
    redraw_element(kElementMaskList, false);
    return true;
}

// Moves the list by one row when the pointer is above or below it, and returns whether it moved.
// Upwards it stops at row 0, downwards once the last item is in view: with 10 items and 4 visible
// rows the top stops at 6.
bool CFloThumbList::autoscroll_drag_step(const Rect& list, Point point) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const int16_t s = FirstVisible();
    if (point.v < list.top) {
        if (s <= 0) return false;
        c->layers_list_top = static_cast<int16_t>(s - 1);
    } else if (point.v >= list.bottom) {
        if (s + visible_rows(*this) >= ItemCount()) return false;
        c->layers_list_top = static_cast<int16_t>(s + 1);
    } else {
        return false;
    }
    redraw_element(kElementFloaterList, false);
    return true;
}

// Runs one press in a fixed order: empty space below the rows, the context menu, the eye, lock and
// group zones, channel choice, selection, then a double click or a drag. The selection is measured
// before and after, so the closing part can redraw both areas and make the first selected layer
// current. Zero means that there was no canvas or the point was outside; anything handled gives 1.
int16_t CFloThumbList::Click(GrafPtr port, const Rect& list, Point point, uint32_t, uint16_t modifiers) {
    canvas* c = current_canvas;
    if (c == nullptr || !point_in(Rect{list.top, list.left, static_cast<int16_t>(list.bottom - 1),
                                       static_cast<int16_t>(list.right - 1)},
                                  point))
        return 0;
    saved_port keep;
    if (port) set_port(port);
    const int16_t h = CellHeight();
    const int16_t s = FirstVisible();
    const int16_t items = ItemCount();
    const int16_t r = static_cast<int16_t>(s + (point.v - list.top) / h);
    Rect old_rect{};
    int16_t old_count = 0;
    picture* old_first = nullptr;
    // Taken before anything changes: the old area is needed later to redraw what the selection has
    // left, and the old first layer decides whether a click alters the selection at all.
    const bool had_selection = get_selected_layers_bounds(&old_rect, &old_count, &old_first);

    if (r < s || r >= items) {
        // Below the last row: the selection goes unless Shift extends it.
        if (had_selection && !(modifiers & kShiftModifier)) {
            deselect_layers(c, 1);
            redraw_element(kElementFloaterList, false);
            invalidate_canvas_rect(c, &old_rect);
        }
        update_layers_palette();
        update_last_effect_items();
        return 1;
    }
    int16_t depth = 1;
    // The last row stands for the canvas itself, so item equals c there and the layer-only steps
    // below test for it.
    picture* item = r == items - 1 ? c : layer_row_with_depth(r, &depth);
    if (item == nullptr) return 1;
    const Rect row = RowRect(r, Point{list.top, list.left}, Point{list.bottom, list.right});
    if ((modifiers & kContextPress) && !(modifiers & kOtherModifiers)) {
        // The list's context menu for the row; nothing else of the click happens.
        const bool on_mask = item != c && item->selected && item->layer_mask != nullptr &&
                             point_in(mask_thumbnail_rect(depth, row), point);
        list_context_menu_holder*& holder = g_menu_holders[on_mask ? 1 : 0];
        if (holder == nullptr) holder = new_list_context_menu_holder_with_owner(this);
        if (holder != nullptr) {
            event_record e{};
            e.kind = mouse_down_event;
            e.where = point;
            e.modifiers = modifiers;
            popup_list_context_menu(holder, &e, on_mask ? kLayerMaskListKind : kLayerListKind, true);
        }
        return 1;
    }
    const bool twice = IsDoubleClick(point, r);

    // The zones exclude one another: each is tried only when the earlier ones did not take the
    // click, so one press changes at most one of visibility, lock and group state.
    const bool eye = track_visibility_clicks(item, r, row, point, list);
    const bool lock = !eye && toggle_lock_at(item, row, point);
    const bool group = !eye && !lock && item != c && toggle_group_open_at(item, depth, row, point);
    const bool zone = eye || lock || group;
    // A mask that asks for a full redraw affects the whole view both when it is left and when it
    // is entered. The old layer's mask is therefore checked here, and the newly chosen channel's
    // mask below.
    bool full_redraw =
        old_first != nullptr && old_first->layer_mask != nullptr && old_first->layer_mask->redraw_all;
    if (!zone && choose_channel_at(item, depth, row, point)) {
        const auto* entry = static_cast<const channel_entry*>(c->current_channel);
        if (entry != nullptr && entry->kind == channel_layer_mask && entry->mask != nullptr &&
            entry->mask->redraw_all)
            full_redraw = true;
    }

    // Shift flips the clicked layer alone and keeps the others. Without it the clicked layer
    // replaces the selection, except after an eye or lock click, or when it is already the only
    // one selected. A click on a group's thumbnail does select the group.
    if (modifiers & kShiftModifier) {
        if (item != c) {
            item->selected = item->selected ? 0 : 1;
            invalidate_layer(c, item);
        }
    } else if (!eye && !lock && !(item->selected && old_count == 1 && old_first == item)) {
        layer_list_busy = true;
        deselect_layers(c, 0);
        layer_list_busy = false;
        if (item != c) {
            item->selected = 1;
        } else if (!had_selection) {
            c->selected = 0;
        }
    }
    redraw_element(kElementFloaterList, false);

    if (twice && !zone && item != c) {
        // A closed group can be dragged like a layer, but an open one cannot. Shift presses and
        // zone clicks never start a drag.
        edit_layer_attributes(item);
    } else if (!zone && item != c && !(item->kind == picture_kind_group && item->group_open) &&
               !(modifiers & kShiftModifier)) {
        // Dragged to another row: the list scrolls a row for each movement past its top or bottom, and
        // the layer moves to the row under the release.
        Point last = point;
        while (is_mouse_still_down()) {
            Point at;
            get_mouse(&at);
            if (at.v == last.v && at.h == last.h) continue;
            last = at;
            autoscroll_drag_step(list, at);
        }
        Point now;
        get_mouse(&now);
        // A release exactly where the press began is a plain click, even if the pointer moved in
        // between.
        if (now.v != point.v || now.h != point.h) {
            const int16_t visible = std::max<int16_t>(visible_rows(*this), 1);
            // Read again instead of using s, because scrolling during the drag may have changed
            // the first visible row.
            const int16_t top = FirstVisible();
            int16_t z = static_cast<int16_t>(top + (now.v - list.top) / h);
            // A release outside the list counts as the nearest visible row: with top 4 and 5
            // visible rows, z stays within 4 to 8.
            z = std::clamp<int16_t>(z, top, static_cast<int16_t>(top + visible - 1));
            const int16_t canvas_row = static_cast<int16_t>(items - 1);
            const int16_t last_layer_row = static_cast<int16_t>(items - 2);
            // No layer can go below the canvas, so its row stands for the bottom layer row.
            if (z >= canvas_row) z = last_layer_row;
            if (z != r && z >= 0) drag_to_row(c, item, r, z, last_layer_row);
        }
    }

    Rect now_rect{};
    int16_t now_count = 0;
    picture* now_first = nullptr;
    // Measured again because the click or drag may have changed the selection. The call stands
    // before the eye test so that the three results are filled in on an eye click too; such a
    // click takes this branch even when no layer is selected.
    if (get_selected_layers_bounds(&now_rect, &now_count, &now_first) || eye) {
        if (!eye && now_first != nullptr) {
            // The canvas takes over the transparency settings of a pixel layer only; for other
            // kinds it keeps those it had.
            if (is_pixel_layer_kind(now_first->kind)) {
                c->transparency_on = now_first->transparency_on;
                c->transparency_inverted = now_first->transparency_inverted;
            }
            set_current_layer(c, now_first);
            record_item_selection_path(false);
        }
        Rect area = now_count > 0 ? now_rect : old_rect;
        // Joined with the old area so that places where the former selection was shown are redrawn
        // as well.
        if (had_selection) area = rect_union_of_edges(area, old_rect);
        if (full_redraw) area = Rect{0, 0, c->height, c->width};
        invalidate_canvas_rect(c, &area);
        if (zone && item != c) record_list_attributes(item);
        if (group) {
            // Closing a group removes rows, which can leave the scroll position past the new end,
            // so it is corrected before the list is drawn again.
            clamp_layer_list_scroll();
            redraw_element(kElementFloaterList, false);
        }
    } else {
        if (full_redraw) {
            Rect all{0, 0, c->height, c->width};
            invalidate_canvas_rect(c, &all);
        }
        for (int16_t e : kDisabledWithoutLayer)
            enable_element(false, e, true);
        record_item_selection_path(false);
    }
    update_layer_controls(false);
    update_last_effect_items();
    return 1;
}

// Gives the text for the row under the point: a string resource for the canvas row, else the
// layer's name. False for a point outside, an area below the last row or an empty text.
bool CFloThumbList::GetItemText(const Rect& list, Point point, unsigned char* out) {
    canvas* c = current_canvas;
    if (c == nullptr || out == nullptr ||
        !point_in(Rect{list.top, list.left, static_cast<int16_t>(list.bottom - 1),
                       static_cast<int16_t>(list.right - 1)},
                  point))
        return false;
    const int16_t h = CellHeight();
    const int16_t r = static_cast<int16_t>(FirstVisible() + (point.v - list.top) / h);
    const int16_t items = ItemCount();
    if (r < FirstVisible() || r >= items) return false;
    if (r == items - 1) {
        get_indexed_pstring(out, kShellTexts, kCanvasLabel);
        return out[0] != 0;
    }
    picture* l = layer_row_with_depth(r, nullptr);
    if (l == nullptr || l->name[0] == 0) return false;
    // The name is limited to 33 bytes, so a longer one is cut.
    copy_pstring(out, l->name, 33);
    return true;
}

// Scrolls only when the current row is out of view, and returns whether the position changed.
// Without a current layer the canvas row, whose index equals the number of layers, is the target.
bool center_layer_list_on_current() {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    CFloThumbList list;
    const int16_t b = visible_rows(list);
    const int16_t rows = count_layer_rows(c);
    const int16_t i = c->current_layer != nullptr ? row_of_layer(c->current_layer) : rows;
    const int16_t s = c->layers_list_top;
    if (s <= i && i < s + b) return false;
    int16_t next;
    // The target goes to the middle of the page except near the ends. With 20 layers, the canvas
    // row and 5 visible rows, row 1 gives top 0, row 10 gives 8 and row 19 gives 16, which shows
    // the last five rows.
    if (i < b / 2)
        next = 0;
    else if (b / 2 + rows + 1 - b < i)
        next = static_cast<int16_t>(rows + 1 - b);
    else
        next = static_cast<int16_t>(i - b / 2);
    // When all the rows fit on one page the end position is negative: 3 layers and 5 visible rows
    // give -1, which becomes 0.
    next = std::max<int16_t>(next, 0);
    c->layers_list_top = next;
    redraw_element(kElementFloaterList, false);
    return next != s;
}

// Reports the range, position and page size of the list; without a canvas all four are zero, so
// the caller needs no check of its own.
void layer_list_scroll_info(int16_t* minimum, int16_t* maximum, int16_t* value, int16_t* page) {
    canvas* c = current_canvas;
    CFloThumbList list;
    *minimum = 0;
    *maximum = c ? list.ItemCount() : 0;
    *value = c ? c->layers_list_top : 0;
    *page = c ? visible_rows(list) : 0;
}

// Limits the value to the same range that layer_list_scroll_info reports, whatever the caller
// passes.
void set_layer_list_scroll(int16_t value) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    CFloThumbList list;
    c->layers_list_top = std::clamp<int16_t>(value, 0, list.ItemCount());
    redraw_element(kElementFloaterList, false);
}

void CFloThumbList::draw_row_with_wet_icon(GrafPtr port, const Rect& list, int16_t icon, int16_t row) {
    set_icon_override(icon);
    DrawItem(row, Point{list.top, list.left}, Point{list.bottom, list.right}, port);
    // The override has to be cleared at once, or rows drawn later would show this icon too.
    set_icon_override(-1);
}

// Turns a scroll bar part into a movement: 20 and 21 are the line arrows, 22 and 23 the page
// areas. Any other part changes nothing and returns the current position.
int16_t scroll_layer_list_by_part(int16_t part) {
    canvas* c = current_canvas;
    if (c == nullptr) return 0;
    int16_t minimum = 0, maximum = 0, value = 0, page = 0;
    layer_list_scroll_info(&minimum, &maximum, &value, &page);
    // A page step keeps one row of the old page in view, but is at most half the range and at
    // least 2. With a page of 10, a maximum of 40 gives 9 and a maximum of 12 gives 6.
    int32_t step = page - 1 < maximum / 2 ? page - 1 : maximum / 2;
    step = std::max<int32_t>(step, 2);
    int32_t delta = 0;
    switch (part) {
    case 20:
        delta = -1;
        break;
    case 21:
        delta = 1;
        break;
    case 22:
        delta = -step;
        break;
    case 23:
        delta = step;
        break;
    default:
        return value;
    }
    // Added and limited in 32 bits before narrowing, so a step past either end stops at that end.
    set_layer_list_scroll(static_cast<int16_t>(std::clamp<int32_t>(value + delta, minimum, maximum)));
    return c->layers_list_top;
}
