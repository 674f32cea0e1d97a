#include "DocumentWindows/text_tool_events.h"

#include <algorithm>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/shape_selection_tools.h"
#include "DocumentWindows/text_frame_tracking.h"
#include "DocumentWindows/text_overlay_view.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_state.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/clipboard_commands.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_state.h"
#include "SelectionOps/text_script_commands.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"

namespace {

constexpr uint16_t kCommandBit = 0x100, kTextShiftBit = 0x200;

// The document and its current text layer when that layer takes typing (it is selected).
text_layer* typing_layer(canvas* doc) {
    canvas* current = nullptr;
    text_layer* layer = nullptr;
    if (doc == nullptr || !get_current_text_layer(current, layer) || current != doc) return nullptr;
    if (!layer->selected || layer->block == nullptr) return nullptr;
    return layer;
}

// What every press, key and clipboard command on the text is followed by. One that changed the text is
// an edit like any other; one that only moved the caret or the selection needs no memory made ready.
void after_text_edit(canvas* doc, bool text_changed) {
    if (text_changed) {
        finish_text_layer_edit(doc);
        return;
    }
    update_layer_controls(true);
    mark_thumbnails_dirty(doc, true);
    update_last_effect_items();
}

// The pointer during a press on the text, read from the document window until the release.
class window_mouse final : public text_mouse_source {
  public:
    window_mouse(canvas* c, Point press) : doc(c), last(press) {}
    bool NextPoint(float out[2]) override {
        if (released) return false;
        auto* window = static_cast<layer_window*>(doc->window);
        for (;;) {
            int16_t result = 0;
            Point moved = last;
            wait_mouse_change(window, &moved, &result);
            if (result != 5) {
                // A hand quicker than the program releases the button before its moves are seen: where
                // it was released is where the drag went.
                released = true;
                const GrafPtr saved = get_port();
                set_port(window);
                get_mouse(&moved);
                set_port(saved);
                if (moved.h == last.h && moved.v == last.v) return false;
            } else if (moved.h == last.h && moved.v == last.v) {
                continue;
            }
            last = moved;
            const FixedPoint p = map_window_to_picture(doc, moved);
            out[0] = static_cast<float>(p.h) / 65536.0f;
            out[1] = static_cast<float>(p.v) / 65536.0f;
            return true;
        }
    }

  private:
    canvas* doc;
    Point last;
    bool released = false;
};

// The top-most text of the document under the point that a press can edit: shown, not locked (nor in a
// locked group); null when the press lies on no text.
text_layer* text_layer_under(canvas* doc, FixedPoint point) {
    start_reverse_layer_walk(&doc->children, 0);
    for (picture* l = next_layer_in_reverse_walk(); l != nullptr; l = next_layer_in_reverse_walk()) {
        if (l->kind != picture_kind_text || (l->flags & layer_flag_hidden)) continue;
        if (outermost_closed_group_in_walk(l)->flags & layer_flag_locked) continue;
        text_layer* text = as_text(static_cast<layer_header*>(l));
        if (text->block != nullptr && text_hit_test(text->block, point)) return text;
    }
    return nullptr;
}

} // namespace

void text_tool_mouse_down(event_record* event) {
    if (event == nullptr) return;
    canvas* doc = current_canvas;
    if (doc == nullptr) return;
    canvas* current = nullptr;
    text_layer* layer = nullptr;
    // A handle of the current text turns, scales or slants it.
    if (get_current_text_layer(current, layer) && layer->selected && layer->block != nullptr &&
        track_text_frame_handle(doc, layer, event)) {
        after_text_edit(doc, true);
        return;
    }
    // The command modifier edits the text's curve with the shape selection tool: such a press never
    // makes a layer.
    if (event->modifiers & kCommandBit) {
        (void)shape_selection_tool_click(event);
        return;
    }
    FixedPoint point{};
    if (grid_shown && snap_to_grid_on) {
        point = map_window_to_picture(doc, event->where);
        snap_point_to_grid(&point);
    } else {
        Point where = event->where;
        if (guides_snap(doc)) snap_to_guides(&where);
        point = map_window_to_picture(doc, where);
    }
    // A press on the current text is the text's own: it places the caret or selects, and makes no new
    // layer. So is a press on another text: that text becomes the current layer and is edited.
    const bool on_current = get_current_text_layer(current, layer) && layer->block != nullptr &&
                            text_hit_test(layer->block, point);
    text_layer* previous = layer;
    text_layer* pressed = on_current ? layer : text_layer_under(doc, point);
    if (pressed != nullptr) {
        if (pressed != layer) {
            clear_layer_selection_marks();
            select_layer(doc, as_picture(static_cast<layer_header*>(pressed)), false, false, false);
            update_layer_controls(true);
            if (previous != nullptr) redraw_text_layer_overlay(previous);
            redraw_text_layer_overlay(pressed);
        }
        const float at[2] = {static_cast<float>(point.h) / 65536.0f, static_cast<float>(point.v) / 65536.0f};
        window_mouse mouse(doc, event->where);
        if (pressed->block->placement->TrackClick(at, event->modifiers, mouse) || pressed != layer)
            after_text_edit(doc, false);
        return;
    }
    make_text_layer_at(doc, point.h, point.v);
    // The text left behind loses its caret, frame and handles.
    if (previous != nullptr && !previous->selected) redraw_text_layer_overlay(previous);
}

void text_key_insert_char(canvas* doc, uint8_t low, uint8_t high) {
    text_layer* layer = typing_layer(doc);
    if (layer == nullptr) return;
    text_insert_char(layer->block, high * 256 + low, 1);
    name_text_layer_after_text(layer);
    after_text_edit(doc, true);
}

void text_key_return(canvas* doc) {
    text_layer* layer = typing_layer(doc);
    if (layer == nullptr) return;
    text_insert_line_break(layer->block, 1);
    name_text_layer_after_text(layer);
    after_text_edit(doc, true);
}

void text_key_delete(canvas* doc) {
    text_layer* layer = typing_layer(doc);
    if (layer == nullptr) return;
    text_delete_back(layer->block, 1);
    name_text_layer_after_text(layer);
    after_text_edit(doc, true);
}

void text_key_move_caret(canvas* doc, uint8_t key) {
    text_layer* layer = typing_layer(doc);
    if (layer == nullptr) return;
    layer->block->placement->HandleArrowKey(key);
    after_text_edit(doc, false);
}

namespace {
uint32_t selection_anchor = 0;

// The typed text's selection set from the keys, shown at once with the caret restarted.
void show_typing_selection(text_layer* layer, uint32_t start, uint32_t end) {
    text_set_selection(layer->block, start, end);
    layer->block->placement->ShowCaret();
    float_rect area;
    text_block_bounds(layer->block, area);
    redraw_text_rect(layer->block, area);
}
} // namespace

void text_key_extend_selection(canvas* doc, uint8_t key) {
    text_layer* layer = typing_layer(doc);
    if (layer == nullptr || (key != 28 && key != 29)) return;
    const CTextPlacement* p = layer->block->placement;
    uint32_t s = p->sel_start, e = p->sel_end;
    const uint32_t n = p->CharacterCount();
    const uint32_t old_s = s, old_e = e;
    if (s == e) {
        selection_anchor = s;
        if (key == 28 && s > 0) --s;
        if (key == 29 && e < n) ++e;
    } else if (key == 28) {
        if (s < selection_anchor) {
            if (s > 0) --s;
        } else if (e > 0) {
            --e;
        }
    } else if (e > selection_anchor) {
        if (e < n) ++e;
    } else if (s < n) {
        ++s;
    }
    if (s != old_s || e != old_e) show_typing_selection(layer, s, e);
}

void text_key_line_end(canvas* doc, bool to_end, bool extend) {
    text_layer* layer = typing_layer(doc);
    if (layer == nullptr) return;
    const CTextPlacement* p = layer->block->placement;
    const uint32_t to = to_end ? p->CharacterCount() : 0;
    if (!extend) {
        show_typing_selection(layer, to, to);
    } else {
        // The end away from the anchor goes to the start or the end of the text.
        if (p->sel_start == p->sel_end) selection_anchor = p->sel_start;
        show_typing_selection(layer, std::min(selection_anchor, to), std::max(selection_anchor, to));
    }
    after_text_edit(doc, false);
}

void text_tool_idle(canvas* doc) {
    if (current_tool_kind != tool_kind_text) return;
    if (text_layer* layer = typing_layer(doc)) layer->block->placement->BlinkCaret();
}

bool text_editor_active() {
    return current_tool_kind == tool_kind_text && typing_layer(current_canvas) != nullptr;
}

namespace {

// The clipboard commands on the text being edited, followed by the layer controls and menus.
bool edit_current_text(void (*edit)(text_block*), bool changes_text) {
    canvas* doc = current_canvas;
    text_layer* layer = current_tool_kind == tool_kind_text ? typing_layer(doc) : nullptr;
    if (layer == nullptr) return false;
    edit(layer->block);
    after_text_edit(doc, changes_text);
    return true;
}

} // namespace

bool text_editor_copy() {
    return edit_current_text(text_copy_selection, false);
}

bool text_editor_cut() {
    return edit_current_text(text_cut_selection, true);
}

bool text_editor_paste() {
    return edit_current_text(text_paste_clipboard, true);
}

bool text_editor_clear() {
    return edit_current_text(text_clear_selection, true);
}

bool text_editor_select_all() {
    return edit_current_text(text_select_all, false);
}

bool text_tool_key(event_record* event) {
    if (event == nullptr || current_tool_kind != tool_kind_text) return false;
    canvas* doc = current_canvas;
    if (typing_layer(doc) == nullptr) return false;
    const auto ch = static_cast<uint8_t>(event->message & 0xFF);
    if (ch == 3 || ch == 16 || (event->modifiers & kCommandBit)) return false;
    switch (ch) {
    case 0:
        break;
    case 13:
        text_key_return(doc);
        break;
    case 8:
    case 127:
        text_key_delete(doc);
        break;
    case 28:
    case 29:
    case 30:
    case 31:
        if (event->modifiers & kTextShiftBit)
            text_key_extend_selection(doc, ch);
        else
            text_key_move_caret(doc, ch);
        break;
    case 1: // Home
    case 4: // End
        text_key_line_end(doc, ch == 4, (event->modifiers & kTextShiftBit) != 0);
        break;
    default:
        // Other control keys (Escape, Tab, Page Up...) have no character to type: they stay with the other
        // key handling rather than becoming glyphs that no font can draw.
        if (ch < 32) return false;
        text_key_insert_char(doc, ch, 0);
        break;
    }
    return true;
}

bool text_editor_command(int16_t command) {
    switch (command) {
    case kCutCommand:
        return text_editor_cut();
    case kCopyCommand:
        return text_editor_copy();
    case kPasteCommand:
        return text_editor_paste();
    case kClearCommand:
        return text_editor_clear();
    case kSelectAllCommand:
        return text_editor_select_all();
    default:
        return false;
    }
}
