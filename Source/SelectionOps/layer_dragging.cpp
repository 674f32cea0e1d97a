#include "SelectionOps/layer_dragging.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Base/current_document.h"
#include "Base/long_rect.h"
#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "Base/menu_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_gather.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "SelectionOps/text_layer_picking.h"
#include "Scripts/undo_text_steps.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_script_tokens.h"

namespace {

constexpr int16_t kLayerMoveCommand = 32; // "float_move_delta"
constexpr int16_t kDragStartSquare = 5;  // window pixels the pointer leaves before the layers move
constexpr uint16_t kToggleKey = 0x200;
constexpr int16_t kDuplicateCommand = 96; // "floating_duplicate_selection"
constexpr int16_t kDeleteFloatingCommand = 33; // "delete_floating_selection"
constexpr int16_t kDeleteUndoCommand = 49;     // the step is the Delete command's
constexpr int32_t kCopyCursor = 402, kMoveCursor = 224;
constexpr int32_t kSmallestBand = 3; // inverse-zoom units a band must span in some direction
constexpr int16_t kTextParametersCommand = 314; // "text_parameter_change"
constexpr uint8_t kShadowGrip = 41;             // coverage of a text's shadow a press takes it by

struct layer_drag {
    bool active = false;
    bool started = false;
    bool duplicated = false; // the press made copies in an undo step that the move joins
    Point press{};             // window
    Point anchor{};            // picture
    int16_t applied_h = 0, applied_v = 0;
    std::vector<picture*> layers; // the selected layers, none inside another of them
    std::vector<picture*> hidden; // those the drag hid while the pointer is over another document
    text_layer* shadow = nullptr;  // a press on a text's shadow drags the shadow alone
};
layer_drag g_drag;

void (*g_band_snap)(Point* window_point) = nullptr;

// The selected layers, leaving out those that a selected layer holds (they move with it).
std::vector<picture*> selected_layers(canvas* c) {
    const std::vector<picture*> all = selected_layers_in(c, false);
    std::vector<picture*> out;
    for (picture* l : all) {
        picture* parent = find_layer_parent(c, l);
        if (!parent || parent == c || std::find(all.begin(), all.end(), parent) == all.end()) out.push_back(l);
    }
    return out;
}

// The adjuster's marks over the selected layers (a shape's handle squares, a text's frame, the brackets and
// transform handles) reach past the layers' bounds; this much window room around each holds them.
constexpr int16_t kLayerMarkReach = 8;

// A selection dropped without a redraw leaves its marks drawn: their window area goes with the next update.
void invalidate_selected_layer_marks(canvas* c) {
    auto* window = static_cast<layer_window*>(c->window);
    if (window == nullptr) return;
    for (picture* l : selected_layers_in(c, false)) {
        const Rect r = map_picture_rect_to_window(c, l->bounds);
        auto held = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); };
        const Rect marks{held(r.top - kLayerMarkReach), held(r.left - kLayerMarkReach),
                         held(r.bottom + kLayerMarkReach), held(r.right + kLayerMarkReach)};
        invalidate_window_rect(window, &marks);
    }
}

bool inside(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Whether a visible, unlocked layer of opacity is hit at the picture point.
bool hits(picture* l, Point p) {
    if (l->kind == picture_kind_group || !inside(l->bounds, p)) return false;
    // Shape and text records are layer headers only: their opacities are their own, not a picture's.
    if (l->kind == picture_kind_shape || l->kind == picture_kind_text) return true;
    if (l->opacity == 0) return false;
    // A layer showing its transparency shows grey over the whole of its bounds: it is hit anywhere there.
    if (l->channel_view) return true;
    if (!is_pixel_layer_kind(l->kind) || !l->pick_up_color) return true;
    IPictureDatabase* db = slot_database(l->image_plane);
    if (!db) return false;
    const int v = p.v - l->origin_v, h = p.h - l->origin_h;
    if (v < 0 || h < 0 || v >= l->height || h >= l->width) return false;
    uint32_t pixel = 0xff000000u;
    db->pb_get(int16_t(v), int16_t(h), 1, &pixel);
    const uint32_t top = l->preserve_transparency ? 0xffu - (pixel >> 24) : pixel >> 24;
    return top != 0xffu;
}

// Shows the layers moved to the distance from the press (no undo, no recording).
bool show_moved(canvas* c, int16_t dh, int16_t dv) {
    const int16_t step_h = int16_t(dh - g_drag.applied_h), step_v = int16_t(dv - g_drag.applied_v);
    if (step_h == 0 && step_v == 0) return false;
    for (picture* l : g_drag.layers) {
        Rect before = l->bounds;
        offset_layer_tree(l, step_h, step_v);
        invalidate_canvas_rect(c, &before);
        invalidate_canvas_rect(c, &l->bounds);
    }
    g_drag.applied_h = dh;
    g_drag.applied_v = dv;
    return true;
}

// Over another document the dragged layers are out of sight; they come back as they were when the pointer
// returns or the drag ends. True when anything changed.
bool hide_dragged(canvas* c, bool hide) {
    if (hide == !g_drag.hidden.empty()) return false;
    if (hide) {
        for (picture* l : g_drag.layers)
            if (!(l->flags & layer_flag_hidden)) {
                l->flags |= layer_flag_hidden;
                g_drag.hidden.push_back(l);
            }
    } else {
        for (picture* l : g_drag.hidden)
            l->flags &= ~layer_flag_hidden;
        g_drag.hidden.clear();
    }
    for (picture* l : g_drag.layers)
        invalidate_canvas_rect(c, &l->bounds);
    return true;
}

bool band_overlaps(const Rect& r, const LongRect& band) {
    if (r.top >= r.bottom || r.left >= r.right) return false;
    const int64_t left = int64_t(r.left) << 16, right = int64_t(r.right) << 16;
    const int64_t top = int64_t(r.top) << 16, bottom = int64_t(r.bottom) << 16;
    // Edges that only touch count as overlapping.
    return left <= band.right && right >= band.left && top <= band.bottom && bottom >= band.top;
}

void select_in_band(canvas* c, list_node* head, const LongRect& band, bool toggle) {
    for (list_node* n = head->next; n && n != head; n = n->next) {
        auto* l = static_cast<picture*>(reinterpret_cast<layer_header*>(n));
        if (l->kind == picture_kind_group && l->group_open) {
            select_in_band(c, &l->children, band, toggle);
            continue;
        }
        if (l->flags & (layer_flag_hidden | layer_flag_locked)) continue;
        if (!band_overlaps(l->bounds, band)) continue;
        if (toggle)
            l->selected = l->selected ? 0 : 1;
        else if (!l->selected)
            l->selected = 1;
        else
            continue;
        invalidate_canvas_rect(c, &l->bounds);
    }
}

// The band from the press to the pointer, drawn by inverting in the document window.
void invert_band(canvas* c, Point a, Point b) {
    auto* w = static_cast<layer_window*>(c->window);
    if (!w) return;
    saved_port keep;
    set_port(w);
    saved_clip clip;
    set_clip_rect(&c->content_rect);
    const Rect r{std::min(a.v, b.v), std::min(a.h, b.h), int16_t(std::max(a.v, b.v) + 1),
                 int16_t(std::max(a.h, b.h) + 1)};
    pen_normal();
    pen_mode(pen_mode_xor);
    frame_rect(&r);
    pen_normal();
}

void record_move(int16_t dh, int16_t dv) {
    const script_token header{uint16_t(kLayerMoveCommand), 0, kScriptTokenHeaderSize + 4};
    const int16_t delta[2] = {dh, dv};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(delta, 4, script_data_short);
}

// The layers moved by (dh, dv) within the open step, which is then closed, and the move recorded.
void move_layers_in_step(canvas* c, const std::vector<picture*>& layers, int16_t dh, int16_t dv) {
    for (picture* l : layers) {
        Rect before = l->bounds;
        offset_layer_tree(l, dh, dv);
        undo_note_layer_offset(l, dh, dv);
        invalidate_canvas_rect(c, &before);
        invalidate_canvas_rect(c, &l->bounds);
        picture* parent = find_layer_parent(c, l);
        if (parent && parent != c && parent->kind == picture_kind_group) compute_group_bounds(parent);
    }
    commit_undo_record();
    c->changed = 1;
    mark_thumbnails_dirty(c, true);
    record_move(dh, dv);
    update_layer_controls(false);
    update_last_effect_items();
}

} // namespace

void duplicate_selected_layers(canvas* c) {
    begin_command_undo(kDuplicateCommand);
    for (picture* l : selected_layers(c)) {
        picture* copy = duplicate_layer(l, nullptr);
        if (!copy) continue;
        list_insert_after(as_node(static_cast<layer_header*>(l)), as_node(static_cast<layer_header*>(copy)));
        undo_note_layer_added(copy, nullptr);
        l->selected = 0;
        copy->selected = 1;
        if (c->current_layer == l) set_current_layer(c, copy);
        invalidate_canvas_rect(c, &copy->bounds);
    }
    record_command(uint16_t(kDuplicateCommand));
}

void duplicate_layers_command(canvas* c) {
    if (c == nullptr || c->current_layer == nullptr) return;
    duplicate_selected_layers(c);
    commit_undo_record();
    mark_thumbnails_dirty(c, true);
    update_layer_controls(true);
}

void delete_layer(canvas* c, picture* layer) {
    if (!c || !layer || layer == c) return;
    if (layer->kind == picture_kind_group && layer->group_open) return;
    picture* parent = find_layer_parent(c, layer);
    if (!parent) return;
    picture* chosen = nullptr;
    if (c->current_layer == layer) {
        list_node* before = as_node(static_cast<layer_header*>(layer))->prev;
        if (before != layer_children(parent))
            chosen = as_picture(as_layer(before));
        else if (parent != c)
            chosen = parent;
    }
    undo_record* step = newest_undo_record();
    const list_node* last_note = step && step->steps.next ? step->steps.prev : nullptr;
    undo_note_layer_removed(layer, nullptr);
    // A removal the step could not note can never come back: the layer is freed rather than lost.
    if (!step || step->steps.next == nullptr || step->steps.prev == last_note) dispose_layer(layer);
    if (parent != c && parent->kind == picture_kind_group) compute_group_bounds(parent);
    if (c->current_layer == layer) set_current_layer(c, chosen);
}

void delete_floating_selection(canvas* c) {
    if (!c) return;
    const std::vector<picture*> layers = selected_layers(c);
    if (layers.empty()) return;
    // Without a step to hold them the layers would be lost: they stay.
    const undo_record* before = newest_undo_record();
    (void)begin_command_undo(kDeleteUndoCommand);
    const undo_record* step = newest_undo_record();
    if (!step || step == before) return;
    for (picture* l : layers) {
        Rect area = l->bounds;
        invalidate_canvas_rect(c, &area);
        delete_layer(c, l);
    }
    set_current_layer(c, c->current_layer);
    if (c->current_layer) c->current_layer->selected = 1;
    commit_undo_record();
    c->changed = 1;
    mark_thumbnails_dirty(c, true);
    record_command(uint16_t(kDeleteFloatingCommand));
    update_layer_controls(true);
    update_last_effect_items();
}

namespace {

// Whether a press lies on a text layer's shadow rather than on its letters.
bool on_text_shadow(picture* l, Point window) {
    if (l == nullptr || l->kind != picture_kind_text) return false;
    const text_layer* t = as_text(static_cast<layer_header*>(l));
    if (t->block == nullptr || t->block->shadow_method == 0) return false;
    uint8_t text = 0, shadow = 0, behind = 0;
    probe_text_coverage(t, text, shadow, behind, window);
    return shadow >= kShadowGrip && text < kShadowGrip;
}

// The text's shadow shown dragged by (dh, dv) from where the press found it, redrawn at once.
void show_shadow_moved(text_layer* t, int16_t dh, int16_t dv) {
    const float step[2] = {static_cast<float>(dh - g_drag.applied_h), static_cast<float>(dv - g_drag.applied_v)};
    if (step[0] == 0.0f && step[1] == 0.0f) return;
    float_rect area, after;
    text_block_bounds(t->block, area);
    move_shadow_by(t->block, step);
    g_drag.applied_h = dh;
    g_drag.applied_v = dv;
    update_text_layer_bounds(t->block);
    text_block_bounds(t->block, after);
    union_float_rect(area, after);
    redraw_text_rect(t->block, area);
}

// The shown move of the shadow becomes one undo step of the text's parameters, recorded.
void end_shadow_drag(text_layer* t, int16_t dh, int16_t dv) {
    if (dh == 0 && dv == 0) return;
    const float back[2] = {static_cast<float>(-dh), static_cast<float>(-dv)};
    move_shadow_by(t->block, back);
    begin_command_undo(kTextParametersCommand);
    undo_save_text_layer(t);
    commit_undo_record();
    const float moved[2] = {static_cast<float>(dh), static_cast<float>(dv)};
    move_shadow_by(t->block, moved);
    refresh_text_layer(t->block);
    record_text_parameter_change(t);
    if (t->block->document != nullptr) mark_thumbnails_dirty(t->block->document, true);
}

} // namespace

picture* find_layer_at_point(const event_record* event, canvas* c, bool* on_text_effect) {
    if (on_text_effect) *on_text_effect = false;
    if (!event || !c) return nullptr;
    if (!auto_select_layer_option && c->current_layer) {
        if (on_text_effect) *on_text_effect = on_text_shadow(c->current_layer, event->where);
        return c->current_layer;
    }
    const Point p = map_window_to_picture_short(c, event->where);
    start_reverse_layer_walk(&c->children, 0);
    for (picture* l = next_layer_in_reverse_walk(); l; l = next_layer_in_reverse_walk()) {
        if (l->flags & layer_flag_hidden) continue;
        const picture* lock_holder = outermost_closed_group_in_walk(l);
        if (lock_holder->flags & layer_flag_locked) continue;
        if (hits(l, p)) {
            if (on_text_effect) *on_text_effect = on_text_shadow(l, event->where);
            return l;
        }
    }
    return nullptr;
}

void drag_selected_layers(const event_record* event, bool copy, bool use_current_layer, bool skip_selection_test) {
    canvas* c = current_canvas;
    if (!c || !event) return;
    const bool shift = (event->modifiers & kToggleKey) != 0;
    if (!use_current_layer) set_cursor_by_id(copy ? kCopyCursor : kMoveCursor, false);
    bool in_rectangle = false;
    if (!skip_selection_test && hit_test_selection(c, event->where, &in_rectangle)) {
        picture* source = c->current_layer && c->current_layer->kind == picture_kind_pixel ? c->current_layer : c;
        if (float_selection(c, source, in_rectangle ? 1 : 0, copy ? 1 : 0, 1, 1)) clear_selection(c);
    }
    bool on_shadow = false;
    picture* target = use_current_layer ? c->current_layer : find_layer_at_point(event, c, &on_shadow);
    if (!target) {
        // A press on no layer leaves the layers unselected and starts a band that selects through it.
        if (!shift) {
            invalidate_selected_layer_marks(c);
            deselect_layers(c, 1);
        }
        track_layer_band(event, shift);
        update_layer_controls(true);
        return;
    }
    if (target->flags & layer_flag_locked) return;
    if (!target->selected || shift) select_layer(c, target, true, shift, true);
    g_drag = layer_drag{};
    if (on_shadow && !copy) {
        // The shadow moves by itself, the text staying where it is.
        g_drag.shadow = as_text(static_cast<layer_header*>(target));
        g_drag.active = true;
        g_drag.press = event->where;
        g_drag.anchor = map_window_to_picture_short(c, event->where);
        return;
    }
    if (copy) {
        duplicate_selected_layers(c);
        g_drag.duplicated = true;
    }
    g_drag.layers = selected_layers(c);
    if (g_drag.layers.empty()) {
        if (g_drag.duplicated) commit_undo_record();
        g_drag = layer_drag{};
        return;
    }
    g_drag.active = true;
    g_drag.press = event->where;
    g_drag.anchor = map_window_to_picture_short(c, event->where);
}

bool layer_drag_active() {
    return g_drag.active;
}

bool track_layer_drag(const event_record*, bool over_other_document, layer_drag_snap_fn snap) {
    canvas* c = current_canvas;
    if (!g_drag.active || !c || !c->window) return false;
    Point now{};
    // The window system takes the presenter's waiting moves first, so the pointer is where it is now.
    (void)is_mouse_button_down();
    {
        saved_port keep;
        set_port(static_cast<layer_window*>(c->window));
        get_mouse(&now);
    }
    if (!g_drag.started && std::abs(now.h - g_drag.press.h) < kDragStartSquare &&
        std::abs(now.v - g_drag.press.v) < kDragStartSquare)
        return false;
    g_drag.started = true;
    if (g_drag.shadow != nullptr) {
        const Point at = map_window_to_picture_short(c, now);
        const int16_t before_h = g_drag.applied_h, before_v = g_drag.applied_v;
        show_shadow_moved(g_drag.shadow, int16_t(at.h - g_drag.anchor.h), int16_t(at.v - g_drag.anchor.v));
        return before_h != g_drag.applied_h || before_v != g_drag.applied_v;
    }
    // Over another document the layers wait out of sight where they were: a release there copies them.
    if (over_other_document) {
        const bool moved_back = show_moved(c, 0, 0);
        return hide_dragged(c, true) || moved_back;
    }
    const bool shown_again = hide_dragged(c, false);
    Rect box{};
    if (snap && layer_drag_start_bounds(&box))
        snap(c, &now, box, int16_t(g_drag.anchor.h - box.left), int16_t(g_drag.anchor.v - box.top));
    const Point at = map_window_to_picture_short(c, now);
    return show_moved(c, int16_t(at.h - g_drag.anchor.h), int16_t(at.v - g_drag.anchor.v)) || shown_again;
}

bool layer_drag_start_bounds(Rect* out) {
    if (!g_drag.active || g_drag.layers.empty() || !out) return false;
    bool any = false;
    for (const picture* l : g_drag.layers) {
        const Rect r{int16_t(l->bounds.top - g_drag.applied_v), int16_t(l->bounds.left - g_drag.applied_h),
                     int16_t(l->bounds.bottom - g_drag.applied_v), int16_t(l->bounds.right - g_drag.applied_h)};
        if (!any)
            *out = r;
        else
            *out = Rect{std::min(out->top, r.top), std::min(out->left, r.left), std::max(out->bottom, r.bottom),
                        std::max(out->right, r.right)};
        any = true;
    }
    return any;
}

void end_layer_drag(const event_record* event, canvas* dropped_on, layer_drag_snap_fn snap) {
    canvas* c = current_canvas;
    if (!g_drag.active) return;
    if (g_drag.shadow != nullptr) {
        // A shadow stays with its text: the release only ends its move, wherever it comes.
        (void)track_layer_drag(event, false, nullptr);
        text_layer* t = g_drag.shadow;
        const int16_t dh = g_drag.applied_h, dv = g_drag.applied_v;
        g_drag = layer_drag{};
        end_shadow_drag(t, dh, dv);
        return;
    }
    // The pointer stands where the button came up.
    (void)track_layer_drag(event, dropped_on != nullptr && dropped_on != c, snap);
    // The layers are seen again before anything copies them.
    if (c) (void)hide_dragged(c, false);
    const int16_t dh = g_drag.applied_h, dv = g_drag.applied_v;
    const std::vector<picture*> layers = g_drag.layers;
    const bool duplicated = g_drag.duplicated;
    g_drag = layer_drag{};
    if (c && dropped_on && dropped_on != c) {
        // Dropped on another document: the layers stay where they were and that document gets copies.
        for (picture* l : layers) {
            Rect shown = l->bounds;
            offset_layer_tree(l, int16_t(-dh), int16_t(-dv));
            invalidate_canvas_rect(c, &shown);
            invalidate_canvas_rect(c, &l->bounds);
        }
        if (duplicated) commit_undo_record();
        copy_selected_layers_to_canvas(c, dropped_on);
        update_layer_controls(true);
        return;
    }
    if (!c || (dh == 0 && dv == 0)) {
        if (duplicated) commit_undo_record();
        return;
    }
    // The shown move becomes the real one: back to the start, then moved within the step.
    for (picture* l : layers)
        offset_layer_tree(l, int16_t(-dh), int16_t(-dv));
    // Copies made by the press are moved within their own step.
    if (!duplicated) begin_command_undo(kLayerMoveCommand);
    move_layers_in_step(c, layers, dh, dv);
}

void move_selected_layers(canvas* c, int16_t dh, int16_t dv) {
    if (!c || (dh == 0 && dv == 0)) return;
    const std::vector<picture*> layers = selected_layers(c);
    if (layers.empty()) return;
    begin_command_undo(kLayerMoveCommand);
    move_layers_in_step(c, layers, dh, dv);
}

void select_layers_in_band(picture* parent, const LongRect& band, bool toggle) {
    canvas* c = current_canvas;
    if (!parent || !c) return;
    select_in_band(c, &parent->children, band, toggle);
    if (parent != c) return;
    // One selected layer becomes current, or the canvas when none is.
    picture* current = nullptr;
    const std::vector<picture*> chosen = selected_layers(c);
    if (c->current_layer && c->current_layer->selected)
        current = c->current_layer;
    else if (!chosen.empty())
        current = chosen.back();
    set_current_layer(c, current);
    update_layer_controls(true);
}

void track_layer_band(const event_record* event, bool toggle) {
    canvas* c = current_canvas;
    auto* w = c ? static_cast<layer_window*>(c->window) : nullptr;
    if (!event || !w) return;
    const Point press = event->where;
    Point now = press;
    bool shown = false;
    for (;;) {
        Point moved = now;
        int16_t result = 0;
        wait_mouse_change(w, &moved, &result);
        if (g_band_snap) g_band_snap(&moved);
        if (shown && (moved.h != now.h || moved.v != now.v)) {
            invert_band(c, press, now);
            shown = false;
        }
        now = moved;
        if (!shown && result == 5) {
            invert_band(c, press, now);
            shown = true;
        }
        if (result != 5) break;
    }
    if (shown) invert_band(c, press, now);
    const FixedPoint a = map_window_to_picture(c, press), b = map_window_to_picture(c, now);
    const int64_t smallest = int64_t(kSmallestBand) * get_inverse_zoom(c);
    const LongRect band{std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h), std::max(a.v, b.v)};
    if (int64_t(band.right) - band.left >= smallest || int64_t(band.bottom) - band.top >= smallest)
        select_layers_in_band(c, band, toggle);
    update_last_effect_items();
}

void set_layer_band_snap(void (*snap)(Point* window_point)) {
    g_band_snap = snap;
}
