/*
 * Chooses the cursor for the current tool and runs a temporary mode while Ctrl is held without
 * Shift. Each call of update_layer_tool_cursor reads the modifiers: the first with that
 * combination remembers the tool property bar's page and shows the adjuster page, and the first
 * without it puts the old page back. The mode flag and the remembered page are shared by all of
 * these functions and change together.
 */
#include "Pictures/layer_tool_cursor.h"

#include "Base/current_document.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/cursor_hover.h"
#include "DocumentWindows/view_transform.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_window_events.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr uint16_t kCtrl = 0x100, kShift = 0x200;
constexpr int16_t kAdjusterCursor = 144;
constexpr int16_t kTextCursor = 98;
constexpr int16_t kCrossCursor = 2;
constexpr int16_t kLassoCursor = 212;
constexpr int16_t kToolPropertyBar = 3;
constexpr int16_t kAdjusterPage = 7;
constexpr uint32_t kShapeFilled = 2;

bool g_modifier_mode = false;
// 0 stands for no page, which show_bar_page ignores, so a missing bar needs no extra handling on
// the way out.
int16_t g_remembered_page = 0;

void show_bar_page(int16_t page) {
    palette_record* bar = palette_by_id(kToolPropertyBar);
    if (bar != nullptr && page > 0) set_palette_state(bar, page, false);
}

// The callback takes nothing but the layer, so its result has to travel through this variable.
picture* g_one_selected = nullptr;
void note_selected(picture* layer) {
    g_one_selected = layer;
}

// The one selected layer of the current document, when just one is.
picture* one_selected_layer(canvas* c) {
    if (c == nullptr || count_selected_layers(c) != 1) return nullptr;
    g_one_selected = nullptr;
    for_each_selected_layer_in(c, note_selected, false);
    return g_one_selected;
}

void enter_modifier_mode() {
    g_modifier_mode = true;
    palette_record* bar = palette_by_id(kToolPropertyBar);
    // The page must be read before the next call replaces it, or leaving the mode would restore
    // the adjuster page.
    g_remembered_page = bar != nullptr ? bar->current_state_id : 0;
    show_bar_page(kAdjusterPage);
    picture* l = one_selected_layer(current_canvas);
    // Just a lone selected shape has values to load into the fields; otherwise the page alone
    // changes.
    if (l == nullptr || l->kind != picture_kind_shape) return;
    const shape_layer* s = as_shape(l);
    set_line_width_field(s->stroke_width);
    set_opacity_field(opacity_field_value(s->fill_opacity));
    set_element_value(kElementFloaterOpacity, layer_opacity_value, true);
    set_element_state(kElementShapeFill, (l->flags & kShapeFilled) != 0, true);
}

void leave_modifier_mode() {
    g_modifier_mode = false;
    show_bar_page(g_remembered_page);
}

// Whether the pointer lies over the current text layer's text.
bool over_current_text(const event_record* event) {
    canvas* c = current_canvas;
    picture* l = c != nullptr ? c->current_layer : nullptr;
    if (l == nullptr || l->kind != picture_kind_text || event == nullptr) return false;
    const FixedPoint p = map_window_to_picture(c, event->where);
    // The shift drops the 16 fraction bits. With bounds from 10 to 20, a position of 19.9 becomes
    // 19 and is inside, while 20.0 is outside.
    const int32_t h = p.h >> 16, v = p.v >> 16;
    return h >= l->bounds.left && h < l->bounds.right && v >= l->bounds.top && v < l->bounds.bottom;
}

} // namespace

void end_layer_tool_modifier_mode() {
    // Unless the mode is on, the remembered page is out of date and must not be shown.
    if (g_modifier_mode) leave_modifier_mode();
}

int16_t layer_tool_cursor_id(int16_t tool, bool over_text, int16_t default_cursor) {
    switch (tool) {
    case tool_kind_text:
        return over_text ? kTextCursor : kCrossCursor;
    case tool_kind_shape_selection:
        return kAdjusterCursor;
    case tool_kind_shape_selection_ctrl:
        return cursor_arrow;
    case tool_kind_lasso:
        return kLassoCursor;
    default:
        return default_cursor;
    }
}

void update_layer_tool_cursor(int16_t default_cursor, const event_record* event) {
    const uint16_t m = event != nullptr ? event->modifiers : 0;
    if ((m & kCtrl) && !(m & kShift)) {
        set_cursor_by_id(kAdjusterCursor, false);
        // Entering once per press matters: a second entry would remember the adjuster page as the
        // one to return to.
        if (!g_modifier_mode) enter_modifier_mode();
        return;
    }
    const int16_t tool = current_tool_kind;
    // The text is hit-tested for the text tool alone, since no other tool's cursor depends on it.
    const int16_t id =
        layer_tool_cursor_id(tool, tool == tool_kind_text && over_current_text(event), default_cursor);
    if (id != cursor_unchanged) set_cursor_by_id(id, false);
    // Reached also when Shift joins Ctrl or there is no event, so either one ends the mode.
    end_layer_tool_modifier_mode();
}

bool layer_tool_modifier_mode() {
    return g_modifier_mode;
}
