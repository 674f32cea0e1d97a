#include "EditOps/canvas_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/progress_display.h"
#include "EditOps/canvas_flips.h"
#include "EditOps/rotation_state.h"
#include "EditOps/turn_sampling.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_gather.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_resize_view.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_steps_geometry.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/frisket_render.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_geometry.h"
#include "Selections/selection_state.h"

namespace {

constexpr int16_t kCanvasRotateOpcode = 339;
constexpr int16_t kCanvasRotateCommand = kCanvasRotateOpcode;
constexpr int16_t kLayerRotateCommand = 44;
constexpr int32_t kRotateAngleBytes = 4;
constexpr int16_t kTurnedSizeOutOfRange = 350; // the new size must be 1..32767 pixels on each side
constexpr int16_t kRotatingTitle = 100;  // the progress text of a rotation
constexpr int16_t kRotateDialog = 42;
constexpr int16_t kRotateOkItem = 1, kRotateCancelItem = 2, kRotateAngleItem = 3;

// (-180, 180].
double turn_degrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

// Cosine and sine of the angle, exact at the quarter turns so that those move whole pixels.
struct turn_angle {
    double c = 1.0, s = 0.0;
};

turn_angle angle_of(double degrees) {
    const double d = turn_degrees(degrees);
    if (d == 0.0) return {1.0, 0.0};
    if (d == 90.0) return {0.0, 1.0};
    if (d == 180.0) return {-1.0, 0.0};
    if (d == -90.0) return {0.0, -1.0};
    const double a = d * std::numbers::pi / 180.0;
    return {std::cos(a), std::sin(a)};
}

void turned_size(int32_t height, int32_t width, const turn_angle& a, int32_t* new_height, int32_t* new_width) {
    const double c = std::fabs(a.c), s = std::fabs(a.s);
    *new_width = int32_t(std::min(1e9, std::trunc(width * c + height * s + 0.5)));
    *new_height = int32_t(std::min(1e9, std::trunc(width * s + height * c + 0.5)));
}

bool turn_fits(int32_t height, int32_t width) {
    return height >= 1 && height <= 32767 && width >= 1 && width <= 32767;
}

// How a picture of the document lands after the turn: the point (x, y) of the canvas goes to
// pivot' + R (x, y - pivot), R turning (dx, dy) to (c dx + s dy, -s dx + c dy).
struct document_turn {
    turn_angle a;
    double pivot_h, pivot_v;         // the old canvas's centre
    double new_pivot_h, new_pivot_v; // the new canvas's centre
};

// A picture of size height by width at (origin_h, origin_v) on the canvas: its turned size, its new place and
// where each of its new pixels comes from in its old content.
struct placed_turn {
    int32_t height = 0, width = 0;
    int16_t origin_h = 0, origin_v = 0;
    inverse_turn inverse{};
    double c = 1.0, s = 0.0; // the turn itself, for the content's box
    double pivot_h = 0, pivot_v = 0, new_pivot_h = 0, new_pivot_v = 0;
};

placed_turn place_turn(const document_turn& t, int32_t height, int32_t width, int32_t origin_h, int32_t origin_v) {
    placed_turn p;
    p.c = t.a.c;
    p.s = t.a.s;
    p.pivot_h = t.pivot_h;
    p.pivot_v = t.pivot_v;
    p.new_pivot_h = t.new_pivot_h;
    p.new_pivot_v = t.new_pivot_v;
    turned_size(height, width, t.a, &p.height, &p.width);
    const double ch = origin_h + width / 2.0 - t.pivot_h, cv = origin_v + height / 2.0 - t.pivot_v;
    const double nh = t.new_pivot_h + t.a.c * ch + t.a.s * cv, nv = t.new_pivot_v - t.a.s * ch + t.a.c * cv;
    p.origin_h = int16_t(std::lround(nh - p.width / 2.0));
    p.origin_v = int16_t(std::lround(nv - p.height / 2.0));
    // Destination pixel centre (X, Y) is the canvas point q = new origin + (X, Y); its source is
    // pivot + R^-1 (q - pivot'), R^-1 turning (dx, dy) to (c dx - s dy, s dx + c dy), less the old origin.
    const double qh = p.origin_h - t.new_pivot_h, qv = p.origin_v - t.new_pivot_v;
    p.inverse.xx = t.a.c;
    p.inverse.xy = -t.a.s;
    p.inverse.x0 = t.a.c * qh - t.a.s * qv + t.pivot_h - origin_h;
    p.inverse.yx = t.a.s;
    p.inverse.yy = t.a.c;
    p.inverse.y0 = t.a.s * qh + t.a.c * qv + t.pivot_v - origin_v;
    return p;
}

// A layer turned about the pivot and then moved by less than a pixel each way so that its plane starts on a
// whole pixel with its centre on the old plane's turned centre: pixels map to pixels at the quarter turns.
placed_turn place_layer_turn(const document_turn& t, const picture* layer) {
    const placed_turn rough = place_turn(t, layer->height, layer->width, layer->origin_h, layer->origin_v);
    const double ch = layer->origin_h + layer->width / 2.0 - t.pivot_h, cv = layer->origin_v + layer->height / 2.0 - t.pivot_v;
    document_turn aligned = t;
    aligned.new_pivot_h += rough.origin_h + rough.width / 2.0 - (t.new_pivot_h + t.a.c * ch + t.a.s * cv);
    aligned.new_pivot_v += rough.origin_v + rough.height / 2.0 - (t.new_pivot_v - t.a.s * ch + t.a.c * cv);
    return place_turn(aligned, layer->height, layer->width, layer->origin_h, layer->origin_v);
}

// One plane (32-bit pixels, channel by channel; or 32-bit values as numbers) sampled bilinearly into the
// new database, background outside the old content; false when the user stopped it or memory ran short.
bool turn_plane(IPictureDatabase* from, int32_t height, int32_t width, IPictureDatabase* to, const placed_turn& p,
                bool pixels, uint32_t background, int32_t* rows_done, int32_t rows_total) {
    constexpr int32_t kBand = 16; // rows sampled together
    std::vector<uint32_t> source, band;
    try {
        source.resize(size_t(height) * size_t(width));
        band.resize(size_t(kBand) * size_t(p.width));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    for (int32_t y = 0; y < height; ++y)
        from->pb_get(int16_t(y), 0, int16_t(width), source.data() + size_t(y) * size_t(width));
    for (int32_t y = 0; y < p.height; ++y) {
        const int32_t r = y % kBand;
        if (r == 0)
            sample_turned_rows(source.data(), height, width, p.inverse, pixels, background, y,
                               std::min(kBand, p.height - y), p.width, band.data());
        to->pb_put(int16_t(y), 0, int16_t(p.width), band.data() + size_t(r) * size_t(p.width));
        ++*rows_done;
        if (set_progress_fraction(double(*rows_done) / std::max(rows_total, 1), true)) return false;
    }
    return true;
}

// The planes of a picture, each with whether it holds pixels (else numbers).
struct plane_slot_ref {
    picture_database* live;
    picture_database* kept;
    bool pixels;
};

// The picture's planes turned into new databases; its old planes, size, bounds and place go to a record of
// the open step, which undo exchanges back. False (the picture untouched, nothing kept) when memory ran
// short or the user stopped.
bool turn_picture(undo_record* r, picture* p, const placed_turn& t, bool whole_canvas, int32_t* rows_done,
                  int32_t rows_total) {
    bounds_change_record* g = append_bounds_change_record(r);
    if (g == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    plane_slot_ref planes[] = {{&p->image_plane, &g->image_plane, true},
                               {&p->wet_plane, &g->wet_plane, true},
                               {&p->extra_plane, &g->extra_plane, false},
                               {&p->aux_plane, &g->wet_paint_plane, true},
                               {&p->spare_plane, &g->fifth_plane, false}};
    // The new databases are made in the record's slots and exchanged only once all of them are whole.
    bool made = true;
    r->busy = 1;
    for (auto& plane : planes)
        if (made && slot_database(*plane.live) != nullptr)
            made = make_plane_slot_like(*plane.kept, *plane.live, p, int16_t(t.width), int16_t(t.height));
    // The selection paths turn with the picture; the record keeps them as they were.
    if (made && p->friskets.next != nullptr && !list_is_empty(&p->friskets)) {
        made = copy_frisket_list(&g->saved_friskets, &p->friskets);
        g->friskets_kept = made ? 1 : 0;
    }
    r->busy = 0;
    if (!made) report_error(message_out_of_memory);
    for (auto& plane : planes) {
        if (!made) break;
        IPictureDatabase* from = slot_database(*plane.live);
        if (from == nullptr) continue;
        made = turn_plane(from, p->height, p->width, slot_database(*plane.kept), t, plane.pixels,
                          from->GetConstValue(), rows_done, rows_total);
    }
    if (!made) {
        for (auto& plane : planes)
            release_database_ref(*plane.kept);
        free_frisket_list(&g->saved_friskets);
        list_remove(as_node(g));
        free_ptr(reinterpret_cast<Ptr>(g));
        return false;
    }
    g->whole_canvas = whole_canvas ? 1 : 0;
    g->target = p;
    g->height = p->height;
    g->width = p->width;
    g->saved_bounds = p->bounds;
    g->saved_origin[0] = p->origin_h;
    g->saved_origin[1] = p->origin_v;
    for (auto& plane : planes)
        if (slot_database(*plane.kept) != nullptr) std::swap(*plane.live, *plane.kept);
    p->height = int16_t(t.height);
    p->width = int16_t(t.width);
    p->origin_h = whole_canvas ? 0 : t.origin_h;
    p->origin_v = whole_canvas ? 0 : t.origin_v;
    if (whole_canvas) {
        p->bounds = Rect{0, 0, p->height, p->width};
    } else {
        // The content's turned box within the new plane: the quarter turns give it exactly.
        const Rect was = g->saved_bounds;
        double lo_h = 1e9, lo_v = 1e9, hi_h = -1e9, hi_v = -1e9;
        for (const auto& [ch, cv] : {std::pair{was.left, was.top}, std::pair{was.right, was.top},
                                      std::pair{was.right, was.bottom}, std::pair{was.left, was.bottom}}) {
            const double dh = ch - t.pivot_h, dv = cv - t.pivot_v;
            const double h = t.new_pivot_h + t.c * dh + t.s * dv, v = t.new_pivot_v - t.s * dh + t.c * dv;
            lo_h = std::min(lo_h, h);
            hi_h = std::max(hi_h, h);
            lo_v = std::min(lo_v, v);
            hi_v = std::max(hi_v, v);
        }
        const auto clamp_to = [](double v, int32_t lo, int32_t hi) { return int16_t(std::clamp<double>(v, lo, hi)); };
        const int32_t right = t.origin_h + t.width, bottom = t.origin_v + t.height;
        p->bounds = Rect{clamp_to(std::floor(lo_v + 1e-9), t.origin_v, bottom),
                         clamp_to(std::floor(lo_h + 1e-9), t.origin_h, right),
                         clamp_to(std::ceil(hi_v - 1e-9), t.origin_v, bottom),
                         clamp_to(std::ceil(hi_h - 1e-9), t.origin_h, right)};
        p->content_h = int16_t(p->bounds.left - p->origin_h);
        p->content_v = int16_t(p->bounds.top - p->origin_v);
    }
    if (p->wet_paint != nullptr) p->wet_paint->SetWetRect(Rect{0, 0, p->height, p->width});
    if (g->friskets_kept) {
        // Paths lie in the picture's own plane: a point goes to the canvas, turns about the pivot and comes
        // back into the new plane.
        const auto fixed = [](double v) { return Fixed(std::lround(v * 65536.0)); };
        const frisket_matrix m{fixed(t.c), fixed(t.s), fixed(-t.s), fixed(t.c)};
        transform_frisket_list(&p->friskets, fixed(t.pivot_h - g->saved_origin[0]), fixed(t.pivot_v - g->saved_origin[1]),
                               m, fixed(t.new_pivot_h - p->origin_h), fixed(t.new_pivot_v - p->origin_v));
        compute_frisket_list_bounds(&p->friskets, false);
    }
    return true;
}

// A mask channel turned in its own place; the step keeps its plane and place. False when memory ran short.
bool turn_mask(canvas* c, mask_channel* mask, const document_turn& t, uint8_t fill) {
    if (slot_database(mask->plane) == nullptr) return true;
    if (!snapshot_mask_for_undo(c, mask)) {
        report_error(message_out_of_memory);
        return false;
    }
    Rect place{};
    get_mask_bounds(mask, &place);
    const placed_turn p =
        place_turn(t, place.bottom - place.top, place.right - place.left, place.left, place.top);
    if (!turn_fits(p.height, p.width) ||
        !turn_mask_values(mask, int16_t(p.width), int16_t(p.height), p.origin_h, p.origin_v, p.inverse, fill)) {
        report_error(message_out_of_memory);
        return false;
    }
    return true;
}

// Everything of the document turned into the open step; false at the first failure or stop.
bool turn_document(canvas* c, const document_turn& t, int32_t new_height, int32_t new_width) {
    undo_record* r = newest_undo_record();
    if (r == nullptr) return false;
    const std::vector<picture*> layers = layers_in(c, false);
    int32_t rows_total = 0, rows_done = 0;
    const placed_turn whole = place_turn(t, c->height, c->width, 0, 0);
    rows_total += whole.height;
    for (picture* layer : layers)
        if (is_pixel_layer_kind(layer->kind))
            rows_total += place_turn(t, layer->height, layer->width, layer->origin_h, layer->origin_v).height;
    scoped_progress progress(kRotatingTitle);
    if (!turn_picture(r, c, whole, true, &rows_done, rows_total)) return false;
    if (c->masks.next != nullptr)
        for (list_node* n = c->masks.next; n != &c->masks; n = n->next)
            if (!turn_mask(c, reinterpret_cast<mask_channel*>(n), t, 0)) return false;
    for (picture* layer : layers) {
        if (!is_pixel_layer_kind(layer->kind)) continue;
        const placed_turn p = place_turn(t, layer->height, layer->width, layer->origin_h, layer->origin_v);
        if (!turn_picture(r, layer, p, false, &rows_done, rows_total)) return false;
        if (layer->layer_mask != nullptr && !turn_mask(c, layer->layer_mask, t, layer->layer_mask->fill))
            return false;
    }
    for (picture* layer : layers_in(c, true))
        if (layer->kind == picture_kind_group) compute_group_bounds(layer);
    c->op_rect = Rect{0, 0, int16_t(new_height), int16_t(new_width)};
    // A selection made of the turned paths is drawn again from them, as undo and redo draw it.
    if (!c->selection_mask_present && c->friskets.next != nullptr && !list_is_empty(&c->friskets)) {
        clear_selection_mask(c, &c->bounds, 0);
        render_friskets_to_mask(c, &c->friskets, &c->selection_bounds);
    }
    return true;
}

// "canvas_rotate <degrees>": the angle as one 32-bit float, within -360..360.
bool compile_canvas_rotate(const script_call& call) {
    char** cursor = call.cursor();
    float angle = 0.0f;
    if (!parse_float_arg(cursor, nullptr, &angle, -360.0f, 360.0f) || !expect_end_of_line(cursor)) return false;
    const script_token header{uint16_t(kCanvasRotateOpcode), 0, kScriptTokenHeaderSize + kRotateAngleBytes};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &angle, kRotateAngleBytes, script_data_float);
    return true;
}

bool read_turn_angle(const script_call& call, float* angle) {
    return call.session && session_get_bytes(call.session, angle, kRotateAngleBytes, script_data_float) == session_read_ok;
}

bool print_canvas_rotate(const script_call& call) {
    float angle = 0.0f;
    if (!read_turn_angle(call, &angle)) return false;
    char line[48];
    std::snprintf(line, sizeof line, "canvas_rotate %6.2f\n", double(angle));
    print_script_line(line);
    return true;
}

// A played angle takes compile's range; one that is not a number turns nothing.
bool execute_canvas_rotate(const script_call& call) {
    float angle = 0.0f;
    if (!read_turn_angle(call, &angle)) return false;
    if (!(angle >= -360.0f && angle <= 360.0f)) return true;
    (void)rotate_canvas(angle);
    return true;
}

constexpr script_command kCanvasRotateCommands[] = {
    {.number = kCanvasRotateOpcode,
     .flags = opcode_needs_document,
     .names = {"canvas_rotate"},
     .layout = {token_exactly, kRotateAngleBytes},
     .compile = compile_canvas_rotate,
     .print = print_canvas_rotate,
     .execute = execute_canvas_rotate},
};

} // namespace

double normalized_turn_degrees(double degrees) {
    return turn_degrees(degrees);
}

void rotated_size(int32_t height, int32_t width, double degrees, int32_t* new_height, int32_t* new_width) {
    turned_size(height, width, angle_of(degrees), new_height, new_width);
}

bool rotate_canvas(double degrees) {
    canvas* c = current_canvas;
    if (c == nullptr || c->frame_stack != nullptr || !std::isfinite(degrees)) return false;
    degrees = turn_degrees(degrees);
    const turn_angle a = angle_of(degrees);
    int32_t new_height = 0, new_width = 0;
    turned_size(c->height, c->width, a, &new_height, &new_width);
    const document_turn t{a, c->width / 2.0, c->height / 2.0, new_width / 2.0, new_height / 2.0};
    // Every size is checked before anything changes.
    bool sizes_fit = turn_fits(new_height, new_width);
    for (picture* layer : layers_in(c, false))
        if (sizes_fit && is_pixel_layer_kind(layer->kind)) {
            const placed_turn p = place_turn(t, layer->height, layer->width, layer->origin_h, layer->origin_v);
            sizes_fit = turn_fits(p.height, p.width);
        }
    if (!sizes_fit) {
        report_error(kTurnedSizeOutOfRange);
        return false;
    }
    if (!commit_layers_first(c)) return false;
    set_user_abort_latched(false);
    if (!begin_undo_record(c, undo_kind_canvas_rotated, kCanvasRotateCommand, false)) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    if (!turn_document(c, t, new_height, new_width)) {
        // Whatever was turned goes back with the step, and the step goes.
        perform_undo(true);
        set_user_abort_latched(false);
        return false;
    }
    commit_undo_record();
    free_all_thumbnails();
    mark_thumbnails_dirty(c, true);
    // The window shows the turned size at once, as after any change of the canvas's size.
    refresh_view_after_resize_exchange(c);
    const Rect whole{0, 0, c->height, c->width};
    invalidate_canvas_rect(c, &whole);
    c->changed = 1;
    update_last_effect_items();
    rotate_angle = float(degrees);
    record_rotate_token(1);
    return true;
}

namespace {

// The field's angle when it reads as a number within -360..360, brought into (-180, 180].
bool field_angle(WindowPtr dialog, double* degrees) {
    const std::string text = dialog_item_string(dialog, kRotateAngleItem);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return false;
    while (*end == ' ') ++end;
    if (*end != '\0' || !(v >= -360.0 && v <= 360.0)) return false;
    *degrees = turn_degrees(v);
    return true;
}

void show_angle(WindowPtr dialog, double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%7.1f", degrees);
    set_dialog_item_string(dialog, kRotateAngleItem, text);
    select_item_text(dialog, kRotateAngleItem, 0, 32000);
}

// The outline of the layers being turned, shown on the document while the dialog is up: drawn by
// inverting, so that each redraw at the old place takes it away.
struct shown_outline {
    canvas* c = nullptr;
    Rect bounds{};
    bool shown = false;

    void draw() {
        if (c != nullptr) draw_rotate_outline(c, rotate_outline);
    }
    void erase() {
        if (shown) draw();
        shown = false;
    }
    void show_turned(double degrees) {
        if (c == nullptr) return;
        erase();
        outline_from_rect(bounds, rotate_outline);
        rotate_outline_corners(rotate_outline, degrees);
        draw();
        shown = true;
    }
};

} // namespace

bool ask_rotate_angle(double preset_degrees, double* degrees, const Rect* outline_bounds) {
    WindowPtr dialog = open_centered_dialog(kRotateDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    show_angle(dialog, preset_degrees);
    EditControlHelper arrows(dialog);
    try {
        arrows.AddRealItem(kRotateAngleItem, -360.0, 360.0, 0.1, nullptr, nullptr);
    } catch (const std::exception&) {
        // Without stepping by the arrow keys the field still takes typed numbers.
    }
    select_item_text(dialog, kRotateAngleItem, 0, 32000);
    show_modal_dialog(dialog);
    shown_outline outline;
    double angle = turn_degrees(preset_degrees);
    if (outline_bounds != nullptr && current_canvas != nullptr) {
        outline.c = current_canvas;
        outline.bounds = *outline_bounds;
        outline.show_turned(angle);
    }
    set_modal_menu_state(true);
    int16_t keyboard = 0;
    reset_keyboard_mode(&keyboard);
    auto* doc_window = outline.c != nullptr ? static_cast<layer_window*>(outline.c->window) : nullptr;
    bool redrawn = false;
    const dialog_event_look look = [&](event_record* event, int16_t* item) {
        if (event->kind == key_down_event || event->kind == auto_key_event) {
            if (int16_t(get_dialog_edit_index(dialog) + 1) != kRotateAngleItem) return false;
            if (!arrows.HandleItemKey(kRotateAngleItem, event)) return false;
            *item = kRotateAngleItem;
            return true;
        }
        if (doc_window == nullptr) return false;
        if (event->kind == update_event && event_window(*event) == doc_window) {
            // The window's redraw takes the outline away; it is drawn again after.
            redrawn = true;
            return false;
        }
        Point local{};
        if (event->kind != mouse_down_event || !event_in_window_content(*event, doc_window, &local)) return false;
        *item = 0;
        saved_port keep;
        set_port(doc_window);
        double start = 0.0;
        if (hit_rotate_handle(outline.c, rotate_outline, local) < 0 ||
            !rotate_handle_direction(outline.c, rotate_outline, local, &start))
            return true;
        // A drag clockwise on the screen lowers the angle.
        const double before = angle;
        for (Point mouse = local;;) {
            int16_t result = 0;
            wait_mouse_change(doc_window, &mouse, &result);
            double now = start;
            if (rotate_handle_direction(outline.c, rotate_outline, mouse, &now)) {
                angle = turn_degrees(before - (now - start));
                outline.show_turned(angle);
            }
            if (result != 5) break;
        }
        show_angle(dialog, angle);
        return true;
    };
    bool accepted = false;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, nullptr, look);
        if (redrawn) {
            redrawn = false;
            if (outline.shown) outline.draw();
        }
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        if (item == kRotateOkItem) {
            int16_t kind = 0;
            Handle h = nullptr;
            Rect box{};
            double typed = 0.0;
            if (!get_dialog_item(dialog, kRotateAngleItem, &kind, &h, &box) ||
                !get_item_real_in_range(h, &typed, -360.0, 360.0, true))
                continue;
            angle = turn_degrees(typed);
            accepted = done = true;
        } else if (item == kRotateCancelItem) {
            done = true;
        } else if (item == kRotateAngleItem) {
            double typed = 0.0;
            if (field_angle(dialog, &typed) && typed != angle) {
                angle = typed;
                outline.show_turned(angle);
            }
        }
    }
    outline.erase();
    restore_keyboard_mode(keyboard);
    close_dialog(dialog);
    set_modal_menu_state(false);
    if (accepted) *degrees = angle;
    return accepted;
}

void run_canvas_rotate_dialog() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // The field starts at the view's turn, in degrees.
    double angle = 0.0;
    if (ask_rotate_angle(c->view_angle / 65536.0 * 180.0 / std::numbers::pi, &angle))
        (void)rotate_canvas(angle);
    else
        update_last_effect_items();
}

bool rotate_pixel_layers(std::span<picture* const> layers, double degrees, double pivot_h, double pivot_v) {
    canvas* c = current_canvas;
    if (c == nullptr || c->frame_stack != nullptr || !std::isfinite(degrees)) return false;
    const turn_angle a = angle_of(turn_degrees(degrees));
    const document_turn t{a, pivot_h, pivot_v, pivot_h, pivot_v};
    std::vector<picture*> turning;
    int32_t rows_total = 0, rows_done = 0;
    for (picture* layer : layers) {
        if (layer == nullptr || !is_pixel_layer_kind(layer->kind)) continue;
        const placed_turn p = place_layer_turn(t, layer);
        if (!turn_fits(p.height, p.width)) {
            report_error(kTurnedSizeOutOfRange);
            return false;
        }
        rows_total += p.height;
        turning.push_back(layer);
    }
    if (turning.empty()) return false;
    set_user_abort_latched(false);
    if (!begin_undo_record(c, undo_kind_canvas_rotated, kLayerRotateCommand, false)) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    undo_record* r = newest_undo_record();
    bool turned = r != nullptr;
    {
        scoped_progress progress(kRotatingTitle);
        for (picture* layer : turning) {
            if (!turned) break;
            const placed_turn p = place_layer_turn(t, layer);
            // The mask moves with its layer.
            const document_turn moved{{p.c, p.s}, p.pivot_h, p.pivot_v, p.new_pivot_h, p.new_pivot_v};
            turned = turn_picture(r, layer, p, false, &rows_done, rows_total) &&
                     (layer->layer_mask == nullptr || turn_mask(c, layer->layer_mask, moved, layer->layer_mask->fill));
        }
    }
    if (!turned) {
        // What was turned goes back with the step, and the step goes.
        perform_undo(true);
        set_user_abort_latched(false);
        return false;
    }
    for (picture* layer : layers_in(c, true))
        if (layer->kind == picture_kind_group) compute_group_bounds(layer);
    commit_undo_record();
    mark_thumbnails_dirty(c, true);
    const Rect whole{0, 0, c->height, c->width};
    invalidate_canvas_rect(c, &whole);
    c->changed = 1;
    return true;
}

std::span<const script_command_handler> canvas_rotate_script_handlers() {
    return script_command_handlers<kCanvasRotateCommands>::list();
}
