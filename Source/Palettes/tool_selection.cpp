/*
 * Switches the tool in hand and brings the property bar, toolbox, document display and script
 * recording into line with it. select_tool is the full route: it puts up the tool's page, fills in
 * its settings and then calls set_tool_kind, which changes current_tool_kind and records the
 * change. The sub-tool functions and the new_tool command go through select_tool, while three
 * globals remember the sub-tools. The script commands at the end share one token layout, a header
 * followed by shorts, which their compile, print, execute and describe functions must agree on.
 */
#include "Palettes/tool_selection.h"

#include <algorithm>
#include <cstdio>

#include "AppShell/document_zoom.h"
#include "Controls/monitor_manager.h"
#include "Base/user_abort.h"
#include "Base/current_document.h"
#include "CommandRegistry/last_effect.h"
#include "Selections/selection_state.h"
#include "Controls/element_groups.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/text_overlay_view.h"
#include "DocumentWindows/view_setting_commands.h"
#include "DocumentWindows/zoom_tool.h"
#include "EditOps/crop_actions.h"
#include "EditOps/paint_bucket.h"
#include "Effects/center_image.h"
#include "Effects/stroke_services.h"
#include "Palettes/layer_command_recorders.h"
#include "Palettes/palette_control_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/radio_group.h"
#include "Brushes/tool_variants.h"
#include "Brushes/brush_variant.h"
#include "Pictures/layer_tool_cursor.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Selections/clipboard_sync.h"
#include "Shapes/brush_tool_kind.h"
#include "Selections/layer_position_fields.h"
#include "Selections/selection_command_services.h"
#include "Selections/select_mask.h"
#include "Selections/selection_tool_settings.h"

namespace {

constexpr uint16_t kNewToolOpcode = 42;
constexpr uint16_t kSubToolOpcode = 237;
constexpr int16_t kToolNamesMenu = 9;
constexpr int16_t kSubIndexName = 250;
constexpr int16_t kPictureObjectKind = 19;
constexpr int16_t kMaxToolKind = 28;

// Kinds whose pages carry a fixed mode choice in their first radio group, and that choice. The selection
// tools' page shows the selection mode instead (select_tool).
struct mode_choice {
    int16_t kind, choice;
};
// Kinds missing from this table leave their page's first group as it was.
constexpr mode_choice kModeChoices[] = {{tool_kind_cloner, 1}, {tool_kind_rubber_stamp, 0}};

bool is_text_or_shape_kind(int16_t kind) {
    return kind == tool_kind_text || is_shape_edit_tool(kind) || is_shape_point_tool(kind);
}

palette_record* property_bar() {
    return palette_by_id(kToolPropertyBarId);
}

// A null session sends the header to the recorder instead. The length counts the header itself as
// well as the values that the caller writes next.
void write_tool_header(script_session* session, uint16_t opcode, int32_t length) {
    script_token header{opcode, 0, length};
    if (session)
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    else
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
}

// Sets the first radio group of the property bar's page to the tool's mode choice.
void set_page_mode_choice(palette_record* bar, int16_t choice) {
    palette_state* page = bar->current_state;
    // A page may have no state, no groups or an empty first slot; each of these is simply passed
    // over.
    if (!page || page->radio_groups.empty() || !page->radio_groups.front()) return;
    radio_group* group = page->radio_groups.front();
    if (group->choice != choice) set_radio_group_choice(group, choice, true);
}

// The selection shapes' page shows the chosen shape's picture in its first object.
void show_selection_shape_picture(palette_record* bar) {
    palette_state* page = bar->current_state;
    if (!page || page->radio_groups.empty() || !page->radio_groups.front()) return;
    radio_member* member = page->radio_groups.front()->current;
    // Only a picture button's id is usable as the picture to show, so other kinds of member end
    // here.
    if (!member || member->kind != palette_kind_rect_rb_icon) return;
    const std::vector<palette_obj*>& ring = page ? page->objects : bar->objects;
    if (!ring.empty() && ring.front() && ring.front()->kind == kPictureObjectKind)
        ring.front()->set_picture(member->id, false);
    // Updated even when the page's first object is not a picture.
    set_element_short_value(kElementSelectionModeUpdate, int16_t(selection_sub_tool), false);
}

// The walks run over the current document.
void invalidate_selected_layers(canvas* doc) {
    for_each_selected_layer_in(doc, invalidate_current_layer_area, false);
}

// Shape outlines show only while a text or shape tool is in hand.
void invalidate_shape_layers(canvas* doc) {
    for_each_layer_in(
        doc,
        [](picture* layer) {
            if (layer->kind == picture_kind_shape) invalidate_current_layer_area(layer);
        },
        false);
}

// The callers take this count less one as the highest sub-index: 0 to 1 for the adjusters, 0 to 2
// for every other kind, including those without sub-tools.
int16_t sub_index_count(int16_t tool) {
    if (tool == tool_kind_layer_adjuster || tool == tool_kind_selection_adjuster) return 2;
    return 3;
}

bool read_shorts(script_session* session, script_token* token, int16_t* values, int count) {
    // The token must have exactly the expected length, so one of another shape is refused before
    // anything is read: two shorts need the header size plus 4.
    if (!session || !token || token->length != kScriptTokenHeaderSize + 2 * count) return false;
    for (int i = 0; i < count; ++i)
        if (session_get_bytes(session, &values[i], 2, script_data_short) != session_read_ok) return false;
    return true;
}

} // namespace

// A tool's position here is its toolbox index, from 0 for the brush to 15 for page rotation.
// set_tool_kind reports that position and toolbox_double_click looks it up, so the order must
// match the buttons.
const int16_t toolbox_tools[kToolboxButtons] = {tool_kind_brush,
                                                tool_kind_text,
                                                tool_kind_rectangular_selection,
                                                tool_kind_oval_selection,
                                                tool_kind_lasso,
                                                tool_kind_layer_adjuster,
                                                tool_kind_crop,
                                                tool_kind_selection_adjuster,
                                                tool_kind_cloner,
                                                tool_kind_rubber_stamp,
                                                tool_kind_eraser,
                                                tool_kind_dropper,
                                                tool_kind_paint_bucket,
                                                tool_kind_magnifier,
                                                tool_kind_grabber,
                                                tool_kind_rotate_page};

// Both adjusters share this one value; select_sub_tool sets it to 0 for the layer adjuster and 1
// for the selection adjuster.
int16_t adjuster_sub_tool = 0;
int16_t selection_sub_tool = 0;
int16_t view_sub_tool = 0;

int16_t current_sub_tool() {
    const int16_t k = current_tool_kind;
    if (k == tool_kind_layer_adjuster || k == tool_kind_selection_adjuster) return adjuster_sub_tool;
    // The range test relies on the rectangular, oval and lasso kinds being consecutive, as does
    // the addition in select_sub_tool.
    if (k >= tool_kind_rectangular_selection && k <= tool_kind_lasso) return selection_sub_tool;
    return 0;
}

// The shape tools share page 15. A result of -1 makes select_tool leave the current page up and
// change only the tool.
int16_t tool_page_of_kind(int16_t kind) {
    switch (kind) {
    case tool_kind_brush:
        return 4;
    case tool_kind_layer_adjuster:
        return 7;
    case tool_kind_rectangular_selection:
    case tool_kind_oval_selection:
    case tool_kind_lasso:
        return 6;
    case tool_kind_crop:
        return 10;
    case tool_kind_selection_adjuster:
        return 11;
    case tool_kind_cloner:
        return 13;
    case tool_kind_rubber_stamp:
        return 12;
    case tool_kind_eraser:
        return 14;
    case tool_kind_text:
        return 9;
    case tool_kind_dropper:
        return 5;
    case tool_kind_paint_bucket:
        return 8;
    case tool_kind_magnifier:
        return 1;
    case tool_kind_grabber:
        return 2;
    case tool_kind_rotate_page:
        return 3;
    case tool_kind_shape_selection:
    case tool_kind_shape_selection_ctrl:
    case tool_kind_add_point:
    case tool_kind_remove_point:
    case tool_kind_scissors:
    case tool_kind_convert_point:
        return 15;
    default:
        return -1;
    }
}

void record_tool_change(int16_t kind) {
    // The null session routes the header to the recorder; the kind follows it there, in the layout
    // that read_shorts expects.
    write_tool_header(nullptr, kNewToolOpcode, kScriptTokenHeaderSize + 2);
    record_token(&kind, 2, script_data_short);
}

void write_tool_token(script_session* session, int16_t kind) {
    // Needed because write_tool_header takes a null session to mean the recorder.
    if (!session) return;
    write_tool_header(session, kNewToolOpcode, kScriptTokenHeaderSize + 2);
    session_put_bytes(session, &kind, 2, script_data_short);
}

void set_tool_kind(int16_t kind) {
    // The old kind is kept because the comparisons below still need it after current_tool_kind has
    // been overwritten.
    const int16_t old = current_tool_kind;
    canvas* doc = current_canvas;
    bool reset_drawing_mode = false;
    // Choosing the same kind again records nothing and redraws no layers, but the steps after this
    // block still run.
    if (kind != old) {
        // The adjuster's marks on the selected layers appear or disappear.
        if (doc) {
            // Without a current layer both sides of the test are false, so nothing is redrawn.
            // With one, a change from the layer adjuster to the brush compares true with false and
            // redraws the marks.
            const bool has = doc->current_layer != nullptr;
            if ((has && old == tool_kind_layer_adjuster) != (has && kind == tool_kind_layer_adjuster))
                invalidate_selected_layers(doc);
        }
        // The colour swatches give way to the clone colour while a brush paints with it.
        const bool clone_colour = current_variant.clone_sample != 0;
        const bool brush = is_brush_kind(kind);
        enable_element(!(clone_colour && brush), 137, false);
        enable_element(!(clone_colour && brush), 4, false);
        set_element_state(kElementToggleUseCloneColor, clone_colour && brush, false);
        // The selection adjuster works on the selection paths: entering it limits drawing to them.
        if (doc && old == tool_kind_selection_adjuster) {
            // Leaving the selection adjuster only asks for the reset; entering it also sets the
            // mode first. Both resets wait until the end of the function.
            reset_drawing_mode = true;
        } else if (doc && kind == tool_kind_selection_adjuster) {
            set_selection_drawing_mode_recorded(2);
            reset_drawing_mode = true;
        }
        // Going from the text tool to a shape tool redraws nothing, since the outlines show under
        // both.
        if (doc && is_text_or_shape_kind(old) != is_text_or_shape_kind(kind)) invalidate_shape_layers(doc);
        record_tool_change(kind);
    }
    // Everything below runs with the new kind in place.
    current_tool_kind = kind;
    // The text being edited shows its caret, frame and handles only under the text tool.
    if (doc && (old == tool_kind_text) != (kind == tool_kind_text)) redraw_text_overlay(doc);
    // The rubber stamp and the eraser paint with variants of their own.
    tool_variants_on_tool_change(old, kind);
    if (kind == tool_kind_shape_selection_ctrl) {
        // This kind has no entry in toolbox_tools; it is reported as 16, one past the last listed
        // index.
        set_element_short_value(kElementCurrentTool, 16, false);
    } else {
        // The element receives the position, not the kind: crop is reported as 6. Kinds not in the
        // table, such as the point tools, leave the element unchanged.
        const int16_t* at = std::find(std::begin(toolbox_tools), std::end(toolbox_tools), kind);
        if (at != std::end(toolbox_tools))
            set_element_short_value(kElementCurrentTool, int16_t(at - toolbox_tools), false);
    }
    update_brush_caution();
    refresh_last_effect_items();
    // Comes last, when the tool and its controls have already changed.
    if (reset_drawing_mode) reset_selection_drawing_mode();
}

// Without the property bar nothing happens at all, and the current tool stays.
void select_tool(int16_t kind) {
    palette_record* bar = property_bar();
    if (!bar) return;
    const int16_t page = tool_page_of_kind(kind);
    if (page >= 0) {
        // A page that Control held over the document put up would otherwise come back over the new tool's.
        end_layer_tool_modifier_mode();
        // The page has to be up before the settings below are filled in, because the helpers work
        // on the bar's current state.
        set_palette_state(bar, page, false);
        for (const mode_choice& m : kModeChoices)
            if (m.kind == kind) set_page_mode_choice(bar, m.choice);
        if (kind >= tool_kind_rectangular_selection && kind <= tool_kind_lasso) {
            // The mode buttons show the mode a plain drag selects with (0 subtract, 1 add, 2 replace).
            set_page_mode_choice(bar, selection_mode());
            show_selection_shape_picture(bar);
            // The selection page also shows the magic wand's settings.
            set_element_value(kElementWandTolerance, g_magic_wand.tolerance, false);
            set_element_value(kElementWandColorFeather, g_magic_wand.color_feather, false);
            set_element_state(kElementWandAntialias, g_magic_wand.antialias != 0, false);
            set_element_state(kElementWandContiguous, g_magic_wand.contiguous != 0, false);
        }
        if (kind == tool_kind_crop) {
            // Taking up the crop tool drops the selection, and the crop fields are refreshed after
            // that.
            if (current_canvas) clear_selection(current_canvas);
            update_crop_fields();
        }
        // The bucket's page shows the settings it keeps.
        if (kind == tool_kind_paint_bucket) refresh_bucket_controls();
        // The shape page's tool buttons show the tool in hand.
        if (const int16_t index = shape_edit_tool_index(kind); index >= 0)
            set_element_short_value(kElementShapeEditToolsUpdate, index, true);
    }
    // Also reached by kinds without a page. When the kind is already in hand, the page above has
    // still been refreshed.
    set_tool_kind(kind);
    update_layer_position_fields(false);
}

void toolbox_double_click(int16_t index) {
    // The index comes from outside and is used directly on the table.
    if (index < 0 || index >= kToolboxButtons) return;
    const int16_t kind = toolbox_tools[index];
    canvas* doc = current_canvas;
    if (is_brush_kind(kind)) {
        // In a brush lab document a double click on a brush tool leaves the selector as it is.
        if (doc && doc->is_brush_lab) return;
        palette_record* selector = palette_by_id(kBrushSelectorPaletteId);
        // The selector is toggled: shown when hidden, hidden when shown.
        if (selector && selector->window) set_palette_window_shown(selector, !selector->shown);
        return;
    }
    switch (kind) {
    case tool_kind_rectangular_selection:
    case tool_kind_oval_selection:
        if (doc && canvas_has_selection(doc)) clear_selection(doc);
        break;
    case tool_kind_text:
        beep(3);
        break;
    case tool_kind_paint_bucket:
        bucket_options_dialog();
        break;
    case tool_kind_magnifier:
        if (!doc) break;
        // The zoom is set only when it differs, but the image is centred either way.
        if (doc->zoom != 0x10000) set_document_zoom(0x10000, nullptr);
        center_image();
        break;
    case tool_kind_grabber:
        if (!doc) break;
        zoom_to_fit();
        center_image();
        break;
    case tool_kind_rotate_page:
        // The page straightens; a straight page stays as it is.
        if (doc && doc->view_angle != 0) set_view_rotation(0.0);
        break;
    default:
        break;
    }
}

// Gives top, left, bottom, right inside the popup, with a margin of 2. Unthemed cells each move
// left by their index so that neighbours share a border: with w 24, cell 2 starts at 48 instead of
// 50, while cell 1 ends at 49.
void flyout_cell_rect(int16_t i, int16_t w, int16_t h, bool themed, int16_t out[4]) {
    int16_t left = int16_t(2 + i * w);
    if (!themed) left = int16_t(left - i);
    out[0] = 2;
    out[1] = left;
    out[2] = int16_t(2 + h);
    out[3] = int16_t(left + w);
}

namespace {

Rect cell_rect(int16_t i, int16_t w, int16_t h) {
    int16_t r[4];
    flyout_cell_rect(i, w, h, is_theme_active(), r);
    return Rect{r[0], r[1], r[2], r[3]};
}

// Right and bottom edges are outside a cell. Where unthemed cells overlap, the lower index wins:
// with w 24, column 48 belongs to cell 1. A point in the margin or beyond gives -1.
int16_t cell_under(Point pt, int16_t count, int16_t w, int16_t h) {
    for (int16_t i = 0; i < count; ++i) {
        const Rect r = cell_rect(i, w, h);
        if (pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right) return i;
    }
    return -1;
}

void draw_flyout_cell(int16_t i, int16_t w, int16_t h, bool highlighted) {
    // The tracking loop passes -1 while the mouse is off the strip.
    if (i < 0) return;
    const Rect r = cell_rect(i, w, h);
    draw_theme_element(1, highlighted ? theme_state_pressed : theme_state_normal, 3, &r);
}

} // namespace

// Opens a strip of cells over the button, follows the mouse until it is released, then selects the
// tool under it. All the tracking happens inside this call.
void tool_flyout(rect_rb_icon_object* button, radio_group* group) {
    palette_record* toolbox = palette_by_id(kToolboxPaletteId);
    if (!button || !group || !toolbox || group->count <= 0) return;
    const int16_t w = int16_t(button->bounds.right - button->bounds.left);
    const int16_t h = int16_t(button->bounds.bottom - button->bounds.top);
    const int16_t count = group->count;
    if (toolbox->window) set_port(toolbox->window);
    Rect strip = button->bounds;
    // Widened to hold count cells. For w 24 and count 3 that is 72, or 70 unthemed because of the
    // two shared borders; with the margin of 2 on each side the strip is 76 or 74 wide, which is
    // what flyout_cell_rect fills.
    strip.right = int16_t(strip.right + (strip.right - strip.left) * (count - 1));
    if (!is_theme_active()) strip.right = int16_t(strip.right - (count - 1));
    strip = Rect{int16_t(strip.top - 2), int16_t(strip.left - 2), int16_t(strip.bottom + 2),
                 int16_t(strip.right + 2)};
    if (toolbox->window) {
        Point origin = get_palette_window_origin(toolbox);
        // The button's bounds are local to the palette, while a window is placed in screen
        // coordinates, so the origin is added before the clamp and the popup.
        strip = Rect{int16_t(strip.top + origin.v), int16_t(strip.left + origin.h),
                     int16_t(strip.bottom + origin.v), int16_t(strip.right + origin.h)};
    }
    MonitorManager::Instance().ClampRect(strip);
    WindowPtr popup =
        new_window(&strip, nullptr, true, plain_box_definition, window_in_front(), false, nullptr);
    if (!popup) return;
    // The cells and the mouse position are local to the popup, so it must be the current port
    // before either is used.
    set_port(popup);
    // Cell 0 starts lit, in step with the starting values of choice and lit.
    for (int16_t i = 0; i < count; ++i)
        draw_flyout_cell(i, w, h, i == 0);
    int16_t choice = 0, lit = 0;
    for (;;) {
        Point at{};
        int16_t result = 0;
        wait_mouse_change(popup, &at, &result);
        // A result of 5 is a move and keeps the loop going; anything else ends it. Only 2, the
        // release, works out the choice afresh; other endings keep the last cell reported.
        if (result != 5) {
            // Where the button came up, which moves queued before the release may not have reported.
            if (result == 2) {
                get_mouse(&at);
                choice = cell_under(at, count, w, h);
            }
            break;
        }
        const int16_t under = cell_under(at, count, w, h);
        choice = under;
        // Cells are redrawn only when the mouse changes cell. The old one goes first, so that the
        // lit cell is on top at a shared border.
        if (under != lit) {
            draw_flyout_cell(lit, w, h, false);
            draw_flyout_cell(under, w, h, true);
            lit = under;
        }
    }
    dispose_window(popup);
    // Released off the cells: neither the group nor the tool changes.
    if (choice < 0) return;
    set_radio_group_choice(group, choice, false);
    // The members stand for consecutive toolbox indices from the button's own.
    const int16_t own_index = button->group ? int16_t(button->item - button->group->first) : 0;
    // Steps back from the button's own toolbox index to that of the group's first member, then
    // forward by the choice. With item 105, its own group starting at 100 and the flyout's at 104,
    // choice 0 gives 5 - 1 + 0 = 4.
    select_tool_by_index(int16_t(own_index - (button->item - group->first) + choice));
}

// Switches within the family of the tool in hand: the two adjusters or the three selection shapes.
// Under any other tool it does nothing.
void select_sub_tool(int16_t sub_index) {
    const int16_t k = current_tool_kind;
    if (k == tool_kind_layer_adjuster || k == tool_kind_selection_adjuster) {
        // Sub-index 1 is the selection adjuster, the group's other member.
        const int16_t wanted = sub_index == 0 ? tool_kind_layer_adjuster : tool_kind_selection_adjuster;
        // The remembered value changes only along with the tool, but the refresh and the reset
        // below run even when the wanted adjuster is already in hand.
        if (k != wanted) {
            select_tool(wanted);
            adjuster_sub_tool = sub_index == 0 ? 0 : 1;
        }
        refresh_last_effect_items();
        reset_selection_drawing_mode();
    } else if (k >= tool_kind_rectangular_selection && k <= tool_kind_lasso) {
        // Sub-index 0 is the rectangle, and 1 and 2 are the kinds that follow it.
        if (k != tool_kind_rectangular_selection + sub_index) {
            select_tool(int16_t(tool_kind_rectangular_selection + sub_index));
            selection_sub_tool = sub_index;
        }
    }
}

// The sub-index counts kinds upward from the grabber, which is 0. The first argument is ignored.
void select_view_sub_tool(int16_t, int16_t sub_index) {
    if (current_tool_kind == tool_kind_grabber + sub_index) return;
    select_tool(int16_t(tool_kind_grabber + sub_index));
    view_sub_tool = sub_index;
}

namespace {

bool compile_new_tool_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t kind = 0;
    // The whole line is checked before the token is written, so a bad line leaves no partial token
    // in the session.
    if (!parse_short_arg(cursor, nullptr, &kind, 0, kMaxToolKind) || !expect_end_of_line(cursor))
        return false;
    write_tool_token(call.session, kind);
    return true;
}

bool print_new_tool_token(const script_call& call) {
    int16_t kind = 0;
    if (!read_shorts(call.session, call.token, &kind, 1)) return false;
    char line[32];
    // Prints the form that compile_new_tool_line reads back, for instance "new_tool 5".
    std::snprintf(line, sizeof line, "new_tool %d\n", kind);
    print_script_line(line);
    return true;
}

bool execute_new_tool_token(const script_call& call) {
    int16_t kind = 0;
    if (!read_shorts(call.session, call.token, &kind, 1)) return false;
    // A script changes tools by the full route, property page included.
    select_tool(kind);
    return true;
}

bool describe_new_tool_token(const script_call& call) {
    // The menu parameter is described before the token is read, so it is there even when this
    // returns false. Its offset is the first short after the header.
    describe_menu_param(kToolNamesMenu, kScriptTokenHeaderSize, 0);
    int16_t kind = 0;
    return read_shorts(call.session, call.token, &kind, 1);
}

bool compile_sub_tool_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t v[2] = {};
    if (!parse_short_arg(cursor, "tool", &v[0], 0, kMaxToolKind)) return false;
    // The tool has to be parsed first because it sets the limit here: an adjuster accepts 0 or 1,
    // other kinds 0 to 2.
    if (!parse_short_arg(cursor, "subindex", &v[1], 0, int16_t(sub_index_count(v[0]) - 1)) ||
        !expect_end_of_line(cursor))
        return false;
    // Two shorts follow the header, hence the 4; read_shorts checks for the same length.
    write_tool_header(call.session, kSubToolOpcode, kScriptTokenHeaderSize + 4);
    session_put_bytes(call.session, v, 4, script_data_short);
    return true;
}

bool print_sub_tool_token(const script_call& call) {
    int16_t v[2] = {};
    if (!read_shorts(call.session, call.token, v, 2)) return false;
    char line[48];
    std::snprintf(line, sizeof line, "sub_tool tool %d subindex %d\n", v[0], v[1]);
    print_script_line(line);
    return true;
}

bool execute_sub_tool_token(const script_call& call) {
    int16_t v[2] = {};
    if (!read_shorts(call.session, call.token, v, 2)) return false;
    // Only the sub-index is passed on, and it applies to the family of the tool in hand when the
    // line runs.
    select_sub_tool(v[1]);
    return true;
}

bool describe_sub_tool_token(const script_call& call) {
    int16_t v[2] = {};
    describe_menu_param(kToolNamesMenu, kScriptTokenHeaderSize, 0);
    // The tool's value must be known before the second parameter can be described, since its range
    // depends on it. That parameter lies 2 bytes after the first.
    if (!read_shorts(call.session, call.token, v, 2)) return false;
    describe_short_range_param(kSubIndexName, kScriptTokenHeaderSize + 2, 0,
                               int16_t(sub_index_count(v[0]) - 1));
    return true;
}

// The number must equal the opcode that write_tool_header is given, and the name must be the word
// the print function writes, or printed scripts would not compile again.
constexpr script_command kNewTool{.number = kNewToolOpcode,
                                  .flags = 1,
                                  .names = {"new_tool"},
                                  .compile = compile_new_tool_line,
                                  .print = print_new_tool_token,
                                  .execute = execute_new_tool_token,
                                  .describe = describe_new_tool_token};
constexpr script_command kSubTool{.number = kSubToolOpcode,
                                  .flags = 1,
                                  .names = {"sub_tool"},
                                  .compile = compile_sub_tool_line,
                                  .print = print_sub_tool_token,
                                  .execute = execute_sub_tool_token,
                                  .describe = describe_sub_tool_token};

} // namespace

// Passes itself along with its table to run_script_command, which does the work for the given
// mode.
bool new_tool_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias) {
    return run_script_command(kNewTool, mode, session, token, context, alias, new_tool_command);
}

bool sub_tool_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias) {
    return run_script_command(kSubTool, mode, session, token, context, alias, sub_tool_command);
}
