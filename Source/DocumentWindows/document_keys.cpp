#include "DocumentWindows/document_keys.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "CommandRegistry/menu_item_record.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/text_tool_events.h"
#include "DocumentWindows/view_transform.h"
#include "DocumentWindows/zoom_controls.h"
#include "Effects/marquee_outline_flag.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Network/network_session.h"
#include "Network/session_chat_panel.h"
#include "Palettes/palette_windows.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_attribute_dialogs.h"
#include "Pictures/layer_command_services.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_session.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "SelectionOps/shape_attributes_dialog.h"
#include "SelectionOps/shape_selection_model.h"
#include "Selections/channel_entry.h"
#include "Selections/frisket.h"
#include "Selections/frisket_render.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_services.h"
#include "Selections/selection_state.h"
#include "Shapes/brush_tool_kind.h"
#include "Shapes/shape_point_commands.h"
#include "Strokes/straight_line.h"

namespace {

constexpr uint16_t kCtrlBit = 0x100, kShiftBit = 0x200, kAltBit = 0x800, kContextBit = 0x1000;
constexpr int16_t kEditRefused = 521;
constexpr int16_t kNudgeCommand = 32;     // undo step of a layer nudge
constexpr int16_t kDeleteCommand = 49;    // undo step of Delete and Clear
constexpr int16_t kClearMaskCommand = 41; // undo step that clears a mask or transparency
constexpr uint32_t kTransparent = 0xff000000u;

std::vector<picture*> g_collected;

void collect(picture* l) {
    g_collected.push_back(l);
}

// The selected layers whose parent is not itself among them: moving a parent moves its children.
std::vector<picture*> selected_top_layers(canvas* c) {
    g_collected.clear();
    for_each_selected_layer_in(c, collect, false);
    std::vector<picture*> all = g_collected, top;
    g_collected.clear();
    for (picture* l : all) {
        picture* parent = find_layer_parent(c, l);
        if (!parent || parent == c || std::find(all.begin(), all.end(), parent) == all.end())
            top.push_back(l);
    }
    return top;
}

// Whether the selected layers hold anything Delete may remove.
bool has_removable_layers(canvas* c) {
    return c->current_layer && !selected_top_layers(c).empty();
}

void remove_selected_layers(canvas* c) {
    const std::vector<picture*> layers = selected_top_layers(c);
    if (layers.empty()) return;
    (void)begin_command_undo(kDeleteCommand);
    picture* current = c->current_layer;
    picture* successor = nullptr;
    for (picture* l : layers) {
        Rect b = l->bounds;
        if (l == current) {
            // The neighbour below takes the current place; the canvas when there is none.
            list_node* below = as_node(l)->prev;
            picture* parent = find_layer_parent(c, l);
            list_node* head = layer_children(parent ? parent : c);
            successor = below != head ? as_picture(as_layer(below)) : nullptr;
            if (successor && std::find(layers.begin(), layers.end(), successor) != layers.end())
                successor = nullptr;
        }
        undo_note_layer_removed(l, nullptr);
        invalidate_canvas_rect(c, &b);
    }
    set_current_layer(c, successor);
    if (successor) successor->selected = 1;
    c->changed = 1;
    commit_undo_record();
    update_layer_controls(0);
}

// Fills the area of pic with fill: the whole rectangle when the selection is rectangular, else through
// the selection mask; with keep_coverage the coverage byte stays.
void fill_area(picture* pic, const Rect& area, uint32_t fill, bool rectangular, bool keep_coverage) {
    if (rectangular) {
        fill_picture_rect(pic, area, fill, !keep_coverage, false);
        return;
    }
    IPictureDatabase* image = slot_database(pic->image_plane);
    const int w = area.right - area.left;
    if (!image || w <= 0) return;
    std::vector<uint32_t> row(static_cast<size_t>(w)), old(static_cast<size_t>(w));
    for (int16_t v = area.top; v < area.bottom; ++v) {
        image->pb_get(v, area.left, int16_t(w), old.data());
        for (int i = 0; i < w; ++i)
            row[size_t(i)] = keep_coverage ? (old[size_t(i)] & 0xff000000u) | (fill & 0xFFFFFF) : fill;
        if (!mask_row_by_selection(pic, v, area.left, int16_t(w), row.data(), old.data(), !keep_coverage))
            return;
        image->pb_put(v, area.left, int16_t(w), row.data());
    }
}

// Clears a mask channel's values in the area (canvas coordinates): all of it when the selection is
// rectangular, else each value keeps only the part the selection leaves unselected (selection byte 0 is
// fully selected, read from the canvas's own rows).
void clear_mask_area(canvas* c, mask_channel* mask, const Rect& area, bool rectangular) {
    IPictureDatabase* db = mask ? slot_database(mask->plane) : nullptr;
    IPictureDatabase* canvas_rows = slot_database(c->image_plane);
    if (!db || (!rectangular && !canvas_rows)) return;
    Rect mb;
    get_mask_bounds(mask, &mb);
    const int top = std::max<int>(area.top, mb.top), bottom = std::min<int>(area.bottom, mb.bottom);
    const int left = std::max<int>(area.left, mb.left), right = std::min<int>(area.right, mb.right);
    const int w = right - left;
    if (w <= 0 || bottom <= top) return;
    std::vector<uint8_t> values(static_cast<size_t>(w));
    std::vector<uint32_t> selection(static_cast<size_t>(w));
    for (int v = top; v < bottom; ++v) {
        const short row = short(v - mb.top), column = short(left - mb.left);
        if (rectangular) {
            std::fill(values.begin(), values.end(), uint8_t{0});
        } else {
            db->pb_get_mask_packed(row, column, short(w), values.data(), false);
            canvas_rows->pb_get_extended(short(v), short(left), short(w), selection.data());
            for (int i = 0; i < w; ++i)
                values[size_t(i)] = uint8_t((values[size_t(i)] * (selection[size_t(i)] >> 24) + 127) / 255);
        }
        db->pb_put_mask_packed(row, column, short(w), values.data());
    }
}

constexpr int16_t kPathNudgeCommand = 240; // undo step of a selection path nudge

// Moves a frisket, its holes and members by (dx, dy) in 16.16.
void offset_frisket(frisket* f, Fixed dx, Fixed dy, int depth) {
    if (!f || depth > 16) return;
    if (f->points && *f->points) {
        const int32_t n = std::min<int32_t>(f->point_count + 1,
                                            get_handle_size(f->points) / int32_t(sizeof(frisket_point)));
        auto* p = reinterpret_cast<frisket_point*>(*f->points);
        for (int32_t i = 0; i < n; ++i) {
            p[i].x += dx;
            p[i].y += dy;
        }
    }
    f->bounds[0] += dx;
    f->bounds[1] += dy;
    f->bounds[2] += dx;
    f->bounds[3] += dy;
    for (list_node* n = f->holes.next; n && n != &f->holes; n = n->next)
        offset_frisket(reinterpret_cast<frisket*>(n), dx, dy, depth + 1);
}

// Without a current layer a nudge moves the selected selection paths and renders them into the mask anew.
void nudge_selection_path(canvas* c, Fixed dx, Fixed dy) {
    if (!has_selected_friskets(c)) return;
    begin_canvas_undo_with_selection(c, kPathNudgeCommand);
    const Rect before = c->selection_bounds;
    clear_selection_mask(c, &before, 0);
    for (list_node* n = c->friskets.next; n && n != &c->friskets; n = n->next) {
        auto* f = reinterpret_cast<frisket*>(n);
        if (frisket_is_selected(f)) offset_frisket(f, dx, dy, 0);
    }
    render_friskets_to_mask(c, &c->friskets, &c->selection_bounds);
    c->op_rect = c->selection_bounds;
    c->op_rect_window = picture_rect_to_window_rect(c, &c->op_rect);
    c->selection_mask_present = 0;
    invalidate_marquee();
    invalidate_canvas_rect(c, &before);
    invalidate_canvas_rect(c, &c->selection_bounds);
}

// A palette field holding the keyboard (a slider's number box, a text field) takes what is typed into it.
// Tab applies its text and moves to the next field. Return, Enter and Escape apply it and give the
// keyboard back to the document, so that the letters typed next go into the text being written and the
// shortcuts reach the picture; the key itself ends there (no line break, no layer dialog). Command keys are
// never typed: they reach the shortcuts.
bool palette_focus_key(const event_record* event) {
    if (!palette_text_field_has_focus()) return false;
    const auto ch = static_cast<uint8_t>(event->message & 0xFF);
    if (ch == 16) return false;
    if (ch == 9) return move_palette_focus_text((event->modifiers & kShiftBit) != 0);
    if (ch == 13 || ch == 3 || ch == 27) {
        clear_palette_text_focus();
        return true;
    }
    return palette_focus_key_down(*event);
}

// While a chat line of the session is typed, its keys go to the line (Return sends it).
bool collect_chat_keys(const event_record* event) {
    if (!in_session()) return false;
    if (!chat_panel_key(static_cast<uint8_t>(event->message & 0xFF))) return false;
    redraw_element(kElementChatSquare, false);
    return true;
}

} // namespace

uint32_t shortcut_key_value(const event_record& event) {
    const auto ch = static_cast<uint8_t>(event.message & 0xFF);
    const auto code = static_cast<uint8_t>((event.message >> 8) & 0xFF);
    uint32_t value = static_cast<uint8_t>(std::tolower(ch));
    if (value < '!' || value > '~') value |= uint32_t(code) << 8;
    if (event.modifiers & kShiftBit) value |= kShortcutShiftBit;
    if (event.modifiers & kAltBit) value |= kShortcutOptionBit;
    if (event.modifiers & kCtrlBit) value |= kShortcutCommandBit;
    if (event.modifiers & kContextBit) value |= kShortcutControlBit;
    return value;
}

void document_key(event_record* event) {
    if (!event) return;
    const auto ch = static_cast<uint8_t>(event->message & 0xFF);
    const auto code = static_cast<uint8_t>((event->message >> 8) & 0xFF);
    if (!can_edit_in_session()) {
        if (collect_chat_keys(event)) return;
        if (ch != ' ') report_error(kEditRefused);
        return;
    }
    if (!(event->modifiers & (kCtrlBit | kContextBit))) {
        if (zoom_field_key(event)) return;
        if (!(event->modifiers & kAltBit) && palette_focus_key(event)) return;
        if (collect_chat_keys(event)) return;
        if (text_tool_key(event)) return;
    }
    const uint32_t value = shortcut_key_value(*event);
    const auto lower = static_cast<uint8_t>(std::tolower(ch));
    if ((code == 18 || code == 19 || code == 20) && !(lower >= '0' && lower <= '3')) {
        if (current_canvas) set_selection_drawing_mode(int16_t(code - 18));
        return;
    }
    if (command_handler handler = lookup_shortcut(value)) {
        event_record plain = *event;
        plain.modifiers = 0;
        menu_item_record record{};
        record.active = (!current_canvas || !current_canvas->is_brush_lab) ? 1 : 0;
        record.value = reinterpret_cast<uintptr_t>(&plain);
        handler(&record);
        return;
    }
    canvas* c = current_canvas;
    if (!c || (ch != 13 && ch != 3)) return;
    // Return and Enter close a straight-line polyline, else open the current layer's attributes.
    if (is_brush_kind(current_tool_kind) && straight_line_style_on() && straight_line.marker_shown) {
        end_stroke_from_key(event);
        return;
    }
    picture* layer = c->current_layer;
    if (!layer) return;
    switch (layer->kind) {
    case picture_kind_pixel:
    case picture_kind_group:
        (void)layer_attributes_dialog(layer);
        break;
    case picture_kind_water_color:
        (void)water_color_layer_attributes_dialog(layer);
        break;
    case picture_kind_liquid_ink:
        liquid_ink_layer_options(layer);
        break;
    case picture_kind_shape:
        shape_attributes_dialog(0);
        break;
    default:
        // Text layers take no attributes here; plug-in layers' options are the plug-in's.
        break;
    }
}

int32_t nudge_step(const canvas* c) {
    if (!c) return 0x10000;
    if (c->current_layer) return get_zoom_out_factor(c);
    return get_inverse_zoom(c);
}

void nudge_selection(event_record* event, int32_t dx, int32_t dy, uint8_t times_ten) {
    canvas* c = current_canvas;
    if (!c) return;
    if (times_ten) {
        dx = static_cast<int32_t>(int64_t{dx} * 10);
        dy = static_cast<int32_t>(int64_t{dy} * 10);
    }
    if (is_shape_edit_tool(current_tool_kind)) {
        const FixedPoint offset{dx, dy};
        nudge_selected_points(&offset);
        return;
    }
    if (!c->current_layer) {
        nudge_selection_path(c, dx, dy);
        return;
    }
    const auto h = static_cast<int16_t>((dx + 0x8000) >> 16), v = static_cast<int16_t>((dy + 0x8000) >> 16);
    // Holding the key repeats it as auto-keys, which join the step the first press opened.
    if (event && event->kind == key_down_event) (void)begin_command_undo(kNudgeCommand);
    if (h == 0 && v == 0) return;
    for (picture* l : selected_top_layers(c)) {
        const Rect before = l->bounds;
        offset_layer_tree(l, h, v);
        undo_note_layer_offset(l, h, v);
        invalidate_canvas_rect(c, &before);
        invalidate_canvas_rect(c, &l->bounds);
    }
    c->changed = 1;
    update_layer_controls(0);
}

void delete_selection_contents(canvas* c, int16_t layers_only, int16_t layers_first) {
    if (!c) return;
    const bool was_suspended = recording_suspended();
    set_recording_suspended(true);
    struct restore_recording {
        bool state;
        ~restore_recording() { set_recording_suspended(state); }
    } restore{was_suspended};

    picture* layer = c->current_layer;
    const bool rectangular = c->selection_active && c->selection_is_rect;
    const bool selection = rectangular || c->selection_mask_present;
    Rect area = selection ? c->selection_bounds : Rect{0, 0, c->height, c->width};
    area.top = std::max<int16_t>(area.top, 0);
    area.left = std::max<int16_t>(area.left, 0);
    area.bottom = std::min<int16_t>(area.bottom, c->height);
    area.right = std::min<int16_t>(area.right, c->width);
    c->op_rect = area;

    if (layers_first && layer) {
        remove_selected_layers(c);
        update_last_effect_items();
        return;
    }
    if (layers_only) {
        if (!layer) return;
        remove_selected_layers(c);
        update_last_effect_items();
        return;
    }
    const auto* channel = static_cast<const channel_entry*>(c->current_channel);
    bool done = false;
    if (channel && is_mask_channel_kind(channel->kind)) {
        // A mask channel is current: Delete clears the mask, never the pixels under it.
        if (channel->mask) {
            begin_undo_with_rect(c, &area, true, kClearMaskCommand);
            clear_mask_area(c, channel->mask, area, rectangular || !selection);
            c->selection_active = 0;
            c->selection_is_rect = 0;
            c->selection_mask_present = 0;
            invalidate_canvas_rect(c, &area);
            c->changed = 1;
            commit_undo_record();
            update_layer_controls(0);
        }
    } else if (selection) {
        if (!layer) {
            begin_undo_rect(c, &area, kDeleteCommand);
            fill_area(c, area, c->paper_color | 0xff000000u, rectangular, true);
            done = true;
        } else if (is_pixel_layer_kind(layer->kind)) {
            const bool transparency = channel && channel->kind == channel_transparency;
            // The layer's own pixels lie at the canvas position less its origin.
            Rect local{int16_t(area.top - layer->origin_v), int16_t(area.left - layer->origin_h),
                       int16_t(area.bottom - layer->origin_v), int16_t(area.right - layer->origin_h)};
            local.top = std::max<int16_t>(local.top, 0);
            local.left = std::max<int16_t>(local.left, 0);
            local.bottom = std::min<int16_t>(local.bottom, layer->height);
            local.right = std::min<int16_t>(local.right, layer->width);
            begin_layer_undo_rect(c, &local, transparency ? kClearMaskCommand : kDeleteCommand);
            if (!transparency && layer->preserve_transparency)
                fill_area(layer, local, c->paper_color, rectangular, true);
            else
                fill_area(layer, local, kTransparent, rectangular, false);
            if (!(!transparency && layer->preserve_transparency)) (void)update_layer_bounds(layer, 0);
            done = true;
        } else if (has_removable_layers(c)) {
            remove_selected_layers(c);
            update_last_effect_items();
            return;
        }
        if (done) {
            // The selection goes with what it held.
            c->selection_active = 0;
            c->selection_is_rect = 0;
            c->selection_mask_present = 0;
            invalidate_canvas_rect(c, &area);
            c->changed = 1;
            commit_undo_record();
            update_layer_controls(0);
        }
    } else if (!selection && has_removable_layers(c)) {
        remove_selected_layers(c);
        done = true;
    }
    (void)done;
    update_last_effect_items();
}
