#include "DocumentWindows/document_window_handlers.h"

#include <algorithm>
#include <cstring>

#include "AppShell/menu_events.h"
#include "Base/general_prefs.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_points.h"
#include "Brushes/tool_variants.h"
#include "Strokes/nozzle_state.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_input.h"
#include "Controls/window_record.h"
#include "Color/colour_sampling.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/tool_context_menus.h"
#include "DocumentWindows/clone_markers.h"
#include "DocumentWindows/crop_tool.h"
#include "DocumentWindows/cursor_hover.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_keys.h"
#include "DocumentWindows/document_redraw.h"
#include "DocumentWindows/freehand_path_tool.h"
#include "DocumentWindows/paint_bucket_press.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/zoom_controls.h"
#include "DocumentWindows/zoom_tool.h"
#include "DocumentWindows/view_setting_commands.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/view_transform.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/selection_adjuster.h"
#include "DocumentWindows/transform_handles.h"
#include "DocumentWindows/selection_tools.h"
#include "DocumentWindows/shape_point_tools.h"
#include "DocumentWindows/shape_selection_tools.h"
#include "DocumentWindows/text_tool_events.h"
#include "EditOps/crop_actions.h"
#include "Effects/center_image.h"
#include "Effects/grabber.h"
#include "DocumentWindows/wrapped_pattern_shift.h"
#include "FileFormats/document_save.h"
#include "Network/network_session.h"
#include "Pictures/layer_tool_cursor.h"
#include "Pictures/picture.h"
#include "SelectionOps/layer_dragging.h"
#include "SelectionOps/magic_wand.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_state.h"
#include "Selections/selection_command_services.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "BrushLab/brush_lab_handler.h"
#include "BrushLab/brush_tracker.h"
#include "BrushLab/brush_lab_window.h"
#include "DocumentWindows/brush_ghost.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_window_sizing.h"

uint8_t display_mode_flag = 0;

namespace {

constexpr int16_t kEditRefused = 521; // the networked session does not allow editing
constexpr uint8_t kSpaceKeyCode = 0x31;
constexpr uint16_t kCtrlBit = 0x100, kShiftBit = 0x200, kAltBit = 0x800;
constexpr int16_t kBrushMessages = 400;     // string list of the brush messages
constexpr int16_t kNoVariantLoaded = 220;   // no variant is loaded to paint with
constexpr int16_t kGroupNotPaintable = 219; // alert: a group layer takes no paint
constexpr int16_t kLayerLocked = 606;       // painting is blocked on the current layer
constexpr int16_t kMinimumSize = 32;        // the smallest document window, each way
constexpr int16_t kLabMinimumHeight = 516;  // the brush lab's window holds its own controls
constexpr int16_t kLabMinimumWidth = 737;

bool g_tool_tracking = false;

canvas* document_of(const window_record* self) {
    return self ? self->kind_data.document : nullptr;
}

bool clone_sampling() {
    return current_variant.clone_sample != 0 || get_brush_method() == 5;
}

// A stroke or a colour sample; the other modes belong to tools this window does not carry yet, and end
// the press without a change.
void brush_press(window_record* self, canvas* c, event_record* event) {
    const uint8_t scheme = general_prefs.u8(prefs_offset::modifier_tool_cursors);
    const int16_t d =
        brush_press_mode(scheme, current_tool_kind, event->modifiers, clone_sampling(), c->is_brush_lab);
    // The eraser paints whatever the modifiers chose; they only switch it to its alternate variant.
    if (current_tool_kind == tool_kind_eraser) set_eraser_alternate(d == 7 ? 1 : 0);
    if (current_tool_kind != tool_kind_eraser) {
        if (d == 2) {
            start_color_pick(event, c, false);
            self->wants_idle = 1;
        }
        if (d == 4) {
            // A press on a source marker drags it; elsewhere it places a clone source point.
            const int16_t marker = find_clone_source_marker(c, event->where);
            if (marker >= 0) {
                start_clone_source_drag(marker);
            } else {
                set_clone_source_by_click(event);
                invalidate_all_document_windows();
            }
            self->wants_idle = 1;
        }
        if (d == 5) self->wants_idle = 1;
        if (d != 0) return;
    }
    if (current_variant.version_number == 0) {
        show_message_alert(kBrushMessages, kNoVariantLoaded);
        return;
    }
    // An image hose brush without a nozzle offers to load one; the press ends either way.
    if (current_variant.stroke_type == stroke_image_hose && !nozzle_state.nozzle_canvas) {
        (void)ask_for_missing_nozzle();
        return;
    }
    const picture* layer = c->current_layer;
    if (layer && layer->kind == picture_kind_group) {
        run_error_alert(kGroupNotPaintable);
        return;
    }
    if (current_layer_locked()) {
        report_error(kLayerLocked);
        return;
    }
    if (start_brush_stroke(event)) self->wants_idle = 1;
}

// Under modifier scheme 1, Ctrl alone or with Alt or with Shift (m: the press's modifiers & 0x1B00)
// calls up the layer adjuster.
bool layer_adjuster_chord(uint16_t m) {
    return m == kCtrlBit || m == (kCtrlBit | kAltBit) || m == (kCtrlBit | kShiftBit);
}

// The layer adjuster for the length of a press made with Ctrl: Ctrl itself is taken off the press.
void temporary_layer_adjuster(window_record* self, event_record* event) {
    event->modifiers = static_cast<uint16_t>(event->modifiers & ~kCtrlBit);
    drag_selected_layers(event, (event->modifiers & kAltBit) != 0, false, false);
    self->wants_idle = layer_drag_active() ? 1 : 0;
}

// A press of the rectangle or oval selection tool: the tool's option gives the style (new, add, subtract),
// the modifiers change it.
void selection_tool_press(window_record* self, canvas* c, event_record* event) {
    const uint16_t m = event->modifiers & 0x1B00;
    int16_t style = static_cast<int16_t>(2 - std::clamp<int16_t>(selection_mode(), 0, 2));
    if (general_prefs.u8(prefs_offset::modifier_tool_cursors) == 1) {
        if (m == (kShiftBit | kAltBit)) {
            start_color_pick(event, c, false);
            self->wants_idle = 1;
            return;
        }
        if (layer_adjuster_chord(m)) {
            if (!c->is_brush_lab) {
                temporary_layer_adjuster(self, event);
                return;
            }
        } else if (m == kShiftBit) {
            style = 1;
        } else if (m == kAltBit) {
            style = 2;
        }
    } else {
        if (m == (kCtrlBit | kShiftBit)) {
            selection_adjuster_click(event, false);
            return;
        }
        if (m == kShiftBit) style = 1;
        if (m == kCtrlBit) style = 2;
    }
    // A plain press inside the selection moves it.
    if (style == 0 && press_in_selection(event)) {
        selection_adjuster_click(event, false);
        return;
    }
    if (current_tool_kind == tool_kind_lasso) {
        // The lasso follows the drag to its release itself.
        track_freehand_path(event, style);
    } else if (current_tool_kind == tool_kind_rectangular_selection) {
        self->wants_idle = track_rectangle_selection(event, style) != 0 ? 1 : 0;
    } else {
        self->wants_idle = track_oval_selection(event, style) != 0 ? 1 : 0;
        update_last_effect_items();
    }
}

// The document of another document window under a global point, or null.
canvas* other_document_at(const window_record* self, Point global) {
    WindowPtr under = nullptr;
    if (find_window(global, &under) != in_content || !under || under == self->window || !is_document_window(under))
        return nullptr;
    return document_of_window(under);
}

// The document of another document window under a release (its point global, as the main loop hands
// it), or null.
canvas* document_under_release(const window_record* self, const event_record* event) {
    return event ? other_document_at(self, event->where) : nullptr;
}

// While dragged layers are over another document, a frame there shows where their copies would land; it
// is drawn by inverting, so drawing it again takes it away.
struct drop_frame {
    layer_window* window = nullptr;
    Rect r{};
};
drop_frame g_drop_frame;

void invert_drop_frame() {
    if (!g_drop_frame.window) return;
    saved_port keep;
    set_port(g_drop_frame.window);
    pen_normal();
    pen_size(2, 2);
    pen_mode(pen_mode_xor);
    frame_rect(&g_drop_frame.r);
    pen_normal();
}

void show_drop_frame(canvas* over) {
    drop_frame want{};
    Rect bounds{};
    if (over && over->window && layer_drag_start_bounds(&bounds)) {
        want.window = static_cast<layer_window*>(over->window);
        want.r = picture_rect_to_window_rect(over, &bounds);
    }
    if (want.window == g_drop_frame.window && std::memcmp(&want.r, &g_drop_frame.r, sizeof(Rect)) == 0) return;
    invert_drop_frame();
    g_drop_frame = want;
    invert_drop_frame();
}

// The pointer's place on the screen, from the window's port.
Point pointer_global(layer_window* window) {
    Point p{};
    saved_port keep;
    set_port(window);
    get_mouse(&p);
    local_to_global(&p);
    return p;
}

} // namespace

int16_t brush_press_mode(uint8_t scheme, int16_t tool_kind, uint16_t modifiers, bool clone_sampling,
                         bool in_brush_lab) {
    constexpr uint16_t ctrl = 0x100, shift = 0x200, alt = 0x800;
    const uint16_t m = modifiers & 0x1B00;
    if (scheme == 1) {
        if (m == (ctrl | alt)) return 3;
        if (m == ctrl || m == (ctrl | shift) || m == (ctrl | shift | alt)) return in_brush_lab ? 0 : 1;
        if (m == alt)
            return tool_kind == tool_kind_eraser                             ? 7
                   : (clone_sampling || tool_kind == tool_kind_rubber_stamp) ? 4
                                                                             : 2;
        if (m == (shift | alt)) return clone_sampling ? 5 : 0;
        return 0;
    }
    if (scheme == 0) {
        if (m == ctrl) return 2;
        if (m == (ctrl | alt)) return 3;
        if (m == shift) return 4;
        if (m == (ctrl | shift)) return 5;
    }
    return 0;
}

void redraw_document_window_now(layer_window* window) {
    if (!window) return;
    begin_window_update(window);
    canvas* c = document_of_window(window);
    if (BLEventHandler* lab = brush_lab_handler_of(c))
        lab->Draw(nullptr);
    else if (c)
        redraw_document_window(c);
    else
        draw_document_window_frame(window);
    end_window_update(window);
}

void document_window_resized(window_record* self) {
    canvas* c = document_of(self);
    if (!c || !self->window) return;
    Rect port;
    get_window_port_rect(self->window, &port);
    {
        saved_port keep;
        set_port(self->window);
        set_clip_rect(&port);
        if (!c->is_brush_lab) erase_rect(&port);
    }
    invalidate_window_rect(self->window, &port);
    position_scroll_bars(self->window);
    recenter_view(c);
    update_scroll_bars(self->window);
    if (!c->is_brush_lab) draw_document_window_frame(self->window);
    if (BLEventHandler* lab = brush_lab_handler_of(c)) lab->Layout();
}

int16_t document_window_idle(window_record* self, event_record* event) {
    (void)self;
    if (is_grab_scrolling()) {
        if (is_mouse_button_down()) {
            continue_grab_scroll();
        } else {
            // The release was not seen: the drag ends here as at a mouse-up.
            end_grab_scroll(event);
            self->wants_idle = 0;
        }
    } else if (color_pick_active()) {
        track_color_pick(event, false);
    } else if (stroke_input.stroke_active) {
        continue_brush_stroke(event);
    } else if (source_drag_active) {
        drag_clone_source_point(event);
    } else if (destination_drag_active) {
        drag_clone_destination_point(event);
    } else if (bucket_drag_pending()) {
        // A release that was not seen ends the drag here.
        if (is_mouse_button_down()) {
            bucket_track_drag(event);
        } else {
            bucket_mouse_up();
            self->wants_idle = 0;
        }
    } else if (wand_area_drag_active()) {
        wand_track_area(event);
    } else if (layer_drag_active()) {
        // The window's updates wait while the button is held: the moved layers are drawn at once, and a
        // tick's sleep lets the frame reach the screen.
        canvas* over = other_document_at(self, pointer_global(self->window));
        if (track_layer_drag(event, over != nullptr, snap_moving_rect_to_guides))
            redraw_document_window_now(self->window);
        show_drop_frame(over);
        return 1;
    } else if (frisket_transform_in_progress()) {
        // As for the layers, a tick's sleep lets the outline drawn reach the screen.
        track_handle_scale(event);
        return 1;
    }
    return 0;
}

void document_window_update(window_record* self, event_record* event) {
    (void)event;
    BLEventHandler* lab = brush_lab_handler_of(document_of(self));
    if (!lab || !self->window) {
        redraw_document_window_now(self->window);
        return;
    }
    // The lab draws its own window: its panel, then its canvas, where the update asks.
    RgnHandle region = new_region();
    if (region) get_window_update_region(self->window, region);
    begin_window_update(self->window);
    lab->Draw(region);
    end_window_update(self->window);
    if (region) dispose_region(region);
}

void document_window_activate(window_record* self, event_record* event) {
    canvas* c = document_of(self);
    if (!self->window || !c) return;
    const bool activating = (event->modifiers & active_flag) != 0;
    if (activating && c != current_canvas) {
        activate_document(c);
        // The crop tool works on the canvas itself, whose rectangle and ratio it shows.
        if (current_tool_kind == tool_kind_crop && current_canvas == c) {
            clear_selection(c);
            deselect_layers(c, 1);
            update_crop_fields();
        }
        return;
    }
    if (!activating && self->window == current_document_window) {
        // When another document window is being activated, taking its event now costs one redraw less.
        event_record next{};
        if (event_available(event_mask(activate_event), &next) && (next.modifiers & active_flag) &&
            is_document_window(event_window(next))) {
            (void)get_next_event(event_mask(activate_event), &next);
            if (window_record* other = get_window_record(event_window(next))) other->activate(other, &next);
            return;
        }
    }
    // The layer has shown the window's new highlight (a dialog came over it or went, the program went to
    // the background or came back): the bars and buttons follow it, and Control held over it before no
    // longer stands for the layer adjuster.
    end_layer_tool_modifier_mode();
    draw_document_window_frame(self->window);
    update_last_effect_items();
}

void document_window_click(window_record* self, event_record* event) {
    // A brush size previewed with the wheel is taken at the next click.
    if (brush_size_preview_shown()) finish_brush_size_preview();
    canvas* c = document_of(self);
    if (!c || !event) return;
    // The brush lab's panel takes its own presses first.
    if (BLEventHandler* lab = brush_lab_handler_of(c))
        if (self->window == current_document_window && lab->Press(event)) return;
    Rect view;
    get_view_content_rect(c, &view);
    const Point p = event->where;
    const bool in_rulers = view.top != c->content_rect.top && p.v >= c->content_rect.top &&
                           p.v < c->content_rect.bottom && p.h >= c->content_rect.left &&
                           p.h < c->content_rect.right;
    const bool in_picture_area = p.v >= view.top && p.v < view.bottom && p.h >= view.left && p.h < view.right;
    if (in_rulers && !in_picture_area && self->window == current_document_window) {
        if (can_edit_in_session())
            ruler_click(event);
        else
            report_error(kEditRefused);
        update_last_effect_items();
        return;
    }
    if (!in_picture_area && !in_rulers && self->window == current_document_window)
        document_frame_click(event);
    // A press in the picture ends the typing of a zoom.
    if (in_picture_area && self->window == current_document_window) commit_zoom_field();
    // A second press while a drag runs in this window is ignored.
    if (!in_picture_area || self->wants_idle || self->window != current_document_window) return;
    // Space held takes the view in hand whatever the tool, unless the text tool is typing.
    if (is_key_code_down(kSpaceKeyCode) && !(current_tool_kind == tool_kind_text && can_edit_in_session())) {
        const uint16_t m = event->modifiers & 0x1B00;
        if (m & kCtrlBit) {
            zoom_tool_click(event, (m & kAltBit) == 0);
            return;
        }
        if (m & kAltBit) {
            rotate_view_drag(event);
            return;
        }
        if ((m & kShiftBit) && can_edit_in_session() && c->wrap_on) {
            self->wants_idle = 0;
            shift_pattern_tool(event);
            return;
        }
        begin_grab_scroll(event);
        self->wants_idle = is_grab_scrolling() ? 1 : 0;
        return;
    }
    if (!can_edit_in_session()) {
        report_error(kEditRefused);
        return;
    }
    // A right click (the context click) offers the current tool's menu instead of using the tool.
    if (is_context_click(event)) {
        tool_context_click(event, current_tool_kind);
        update_last_effect_items();
        return;
    }
    switch (current_tool_kind) {
    case tool_kind_brush:
    case tool_kind_cloner:
    case tool_kind_rubber_stamp:
    case tool_kind_eraser:
        brush_press(self, c, event);
        break;
    case tool_kind_dropper: {
        // Ctrl with scheme 1 gives the layer adjuster, which this window does not carry yet.
        const uint16_t m = event->modifiers & 0x1B00;
        if (general_prefs.u8(prefs_offset::modifier_tool_cursors) == 1 &&
            layer_adjuster_chord(m))
            break;
        start_color_pick(event, c, false);
        self->wants_idle = 1;
        break;
    }
    case tool_kind_magnifier: {
        // Ctrl under scheme 1 gives the layer adjuster, which this window does not carry yet.
        const uint16_t m = event->modifiers & 0x1B00;
        if (general_prefs.u8(prefs_offset::modifier_tool_cursors) == 1 && !c->is_brush_lab &&
            layer_adjuster_chord(m))
            break;
        zoom_tool_click(event, (m & kAltBit) == 0);
        break;
    }
    case tool_kind_grabber: {
        const uint16_t m = event->modifiers & 0x1B00;
        if (general_prefs.u8(prefs_offset::modifier_tool_cursors) == 1) {
            if (m == kCtrlBit) zoom_tool_click(event, true);
            if (m == (kCtrlBit | kAltBit)) zoom_tool_click(event, false);
        }
        if ((m & kShiftBit) && c->wrap_on) {
            shift_pattern_tool(event);
            break;
        }
        begin_grab_scroll(event);
        self->wants_idle = is_grab_scrolling() ? 1 : 0;
        break;
    }
    case tool_kind_rotate_page:
        rotate_view_drag(event);
        break;
    case tool_kind_layer_adjuster: {
        // A press on a handle of a transformed layer drags the handle; elsewhere it moves the layers.
        int16_t handled = 0;
        if (transform_handle_click(event, &handled)) {
            self->wants_idle = 0;
            break;
        }
        // Alt drags a copy of what is under the press.
        drag_selected_layers(event, (event->modifiers & kAltBit) != 0, false, false);
        self->wants_idle = layer_drag_active() ? 1 : 0;
        break;
    }
    case tool_kind_rectangular_selection:
    case tool_kind_oval_selection:
    case tool_kind_lasso:
        selection_tool_press(self, c, event);
        break;
    case tool_kind_selection_adjuster: {
        // Ctrl under scheme 1 gives the layer adjuster off a frisket's handle.
        const uint16_t m = event->modifiers & 0x1B00;
        if (general_prefs.u8(prefs_offset::modifier_tool_cursors) == 1 &&
            layer_adjuster_chord(m) &&
            !press_on_frisket_handle(event)) {
            temporary_layer_adjuster(self, event);
            break;
        }
        selection_adjuster_click(event, true);
        self->wants_idle = frisket_transform_in_progress() ? 1 : 0;
        break;
    }
    case tool_kind_paint_bucket: {
        const uint16_t m = event->modifiers & 0x1B00;
        if (general_prefs.u8(prefs_offset::modifier_tool_cursors) == 1) {
            if (m == kAltBit) {
                start_color_pick(event, c, false);
                self->wants_idle = 1;
                break;
            }
            if (layer_adjuster_chord(m)) {
                temporary_layer_adjuster(self, event);
                break;
            }
        } else if (m == kCtrlBit) {
            start_color_pick(event, c, false);
            self->wants_idle = 1;
            break;
        }
        if (current_layer_locked()) {
            report_error(kLayerLocked);
            break;
        }
        self->wants_idle = bucket_click(event) ? 1 : 0;
        break;
    }
    case tool_kind_shape_selection:
    case tool_kind_shape_selection_ctrl:
        // Ctrl gives the shape selection tool, its absence the control point tool; either tracks the
        // mouse to the release itself.
        if ((event->modifiers & 0x1B00) == kCtrlBit) {
            current_tool_kind = tool_kind_shape_selection_ctrl;
            (void)shape_selection_tool_click(event);
        } else {
            current_tool_kind = tool_kind_shape_selection;
            (void)control_point_tool_click(event);
        }
        break;
    case tool_kind_add_point:
    case tool_kind_remove_point:
    case tool_kind_scissors:
    case tool_kind_convert_point:
        // Each acts at the press, or follows the mouse to the release itself.
        (void)shape_point_tool_click(event);
        break;
    case tool_kind_text:
        text_tool_mouse_down(event);
        break;
    case tool_kind_crop:
        // The press follows the mouse to its release itself.
        crop_tool_press(event);
        break;
    default:
        break;
    }
}

void document_window_mouse_up(window_record* self, event_record* event) {
    if (BLEventHandler* lab = brush_lab_handler_of(document_of(self))) lab->MouseUp(event);
    if (is_grab_scrolling())
        end_grab_scroll(event);
    else if (color_pick_active())
        end_color_pick(event, false);
    else if (stroke_input.stroke_active) {
        end_brush_stroke(event);
        // The brush the stroke was painted with joins the Brush Tracker's list while it shows.
        track_current_brush();
    } else if (source_drag_active)
        end_clone_source_drag(event);
    else if (destination_drag_active)
        end_clone_destination_drag(event);
    else if (bucket_drag_pending())
        bucket_mouse_up();
    else if (wand_area_drag_active())
        wand_release(event);
    else if (layer_drag_active()) {
        show_drop_frame(nullptr);
        end_layer_drag(event, document_under_release(self, event), snap_moving_rect_to_guides);
    }
    else if (frisket_transform_in_progress()) {
        // A release that came before any idle pass still scales to where the button came up.
        track_handle_scale(event);
        finish_frisket_transform();
    }
    self->wants_idle = 0;
    g_tool_tracking = false;
}

void document_window_hover(window_record* self, event_record* event) {
    // The preview of a brush size stays while the mouse rests, and is taken once it moves.
    if (event && brush_size_preview_moved(event->where)) finish_brush_size_preview();
    // Over the brush lab's panel the lab answers (its point in the window's coordinates) and the brush
    // ghost is not drawn.
    if (BLEventHandler* lab = brush_lab_handler_of(document_of(self)); lab && event && self->window) {
        event_record local = *event;
        saved_port keep;
        set_port(self->window);
        global_to_local(&local.where);
        if (lab->Hover(&local)) {
            erase_brush_ghost();
            return;
        }
    }
    hover_over_document_window(self, event);
}

int16_t document_window_cursor_region(window_record* self, Point local, bool under_mouse, RgnHandle out) {
    return document_cursor_region(self, local, under_mouse, out);
}

void document_window_close(window_record* self) {
    if (!can_edit_in_session()) {
        report_error(kEditRefused);
        return;
    }
    if (!self || self->window != current_document_window) return;
    if (close_current_document()) record_close_command();
}

void document_window_drag(window_record* self, event_record* event) {
    canvas* c = document_of(self);
    if (!self || !event || (c != current_canvas && g_app.menus_modal)) return;
    set_cursor_by_id(cursor_arrow, false);
    drag_window(self->window, event->where, &g_app.drag_bounds);
    // The records keep their order among the document windows; a moved background window comes forward.
    if (c && c != current_canvas) activate_document(c);
}

void document_window_grow(window_record* self, event_record* event) {
    canvas* c = document_of(self);
    if (!c || !self->window || !event) return;
    Rect limits = c->is_brush_lab ? Rect{kLabMinimumHeight, kLabMinimumWidth, 0, 0}
                                  : Rect{kMinimumSize, kMinimumSize, 0, 0};
    Rect desktop{};
    get_region_bounds(get_desktop_region(), &desktop);
    limits.bottom = static_cast<int16_t>(desktop.bottom - desktop.top);
    limits.right = static_cast<int16_t>(desktop.right - desktop.left);
    const int32_t size = grow_window(self->window, event->where, &limits);
    if (size == 0) return;
    const auto height = static_cast<int16_t>(size >> 16), width = static_cast<int16_t>(size & 0xFFFF);
    size_window(self->window, width, height);
    document_window_resized(self);
}

void document_window_zoom(window_record* self, event_record* event) {
    if (!self || !event || self->window != current_document_window) return;
    // A zoomed window goes back to its own size; any other fills the area.
    const int16_t part = is_window_zoomed(self->window) ? in_zoom_in : in_zoom_out;
    Rect port;
    get_window_port_rect(self->window, &port);
    invalidate_window_rect(self->window, &port);
    zoom_window(self->window, part == in_zoom_in ? in_zoom_in : in_zoom_out);
    if (BLEventHandler* lab = brush_lab_handler_of(document_of(self))) {
        Rect now;
        get_window_port_rect(self->window, &now);
        lab->Resize(int16_t((now.right - now.left) - (port.right - port.left)),
                    int16_t((now.bottom - now.top) - (port.bottom - port.top)));
    }
    document_window_resized(self);
    center_image();
    draw_document_window_frame(self->window);
}

bool is_tool_tracking() {
    return g_tool_tracking || stroke_input.stroke_active || color_pick_active() || source_drag_active ||
           destination_drag_active;
}

void handle_document_key(event_record* event) {
    document_key(event);
}

namespace {

// The layer adjuster's band snaps its moving corner while guides are shown and snap.
void snap_band_corner(Point* window_point) {
    if (guides_snap(current_canvas)) snap_to_guides(window_point);
}

} // namespace

void install_document_window_handlers(window_record* r) {
    set_layer_band_snap(snap_band_corner);
    r->idle = document_window_idle;
    r->update = document_window_update;
    r->activate = document_window_activate;
    r->click = document_window_click;
    r->mouse_up = document_window_mouse_up;
    r->hover = document_window_hover;
    r->cursor_region = document_window_cursor_region;
    r->close = document_window_close;
    r->drag = document_window_drag;
    r->grow = document_window_grow;
    r->zoom = document_window_zoom;
}
