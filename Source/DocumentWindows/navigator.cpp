/*
 * Serves three buttons of a document window's frame. The navigator composites the canvas once into
 * a reduced image, shows it in a pop-up and runs its own event loop there; moving the mark changes
 * the canvas's view_centre, after which document and pop-up are redrawn. The step, picture pixels
 * per reduced pixel, ties the two together: mouse moves are multiplied by it and view sizes
 * divided by it. Tracing paper and impasto lighting are switches on shared state that end by
 * invalidating windows, and turning tracing paper on also turns the grid off.
 */
#include "DocumentWindows/navigator.h"

#include <algorithm>
#include <cmath>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Brushes/clone_source_use.h"
#include "CommandRegistry/command_state.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/pixmap32.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_redraw.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_command_services.h"
#include "FileFormats/frame_stack_operations.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Strokes/impasto_toggle_record.h"
#include "Strokes/lighting_block.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Palettes/tooltip_windows.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

// Bytes at 4 a pixel, so the reduced image has about 75000 pixels whatever the size of the canvas.
constexpr int32_t kNavigatorBudget = 300000;
constexpr int16_t kOutOfMemory = 11;
constexpr uint32_t kViewMark = 0xFF0000;
constexpr int16_t kTracingGroups[] = {command_group_document_tracing_paper, command_group_tracing_paper};
constexpr int16_t kGridGroups[] = {command_group_grid_shown, command_group_perspective_grid_shown};
constexpr int16_t kTracingOpacityMenu = 201;

// The left and top edges count as inside, the right and bottom ones do not: a rectangle from 0 to
// 10 takes 0 to 9.
bool contains(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

Rect offset(Rect r, int dh, int dv) {
    r.left = int16_t(r.left + dh);
    r.right = int16_t(r.right + dh);
    r.top = int16_t(r.top + dv);
    r.bottom = int16_t(r.bottom + dv);
    return r;
}


void invalidate_front_window() {
    if (!current_document_window) return;
    Rect port;
    get_window_port_rect(current_document_window, &port);
    invalidate_window_rect(current_document_window, &port);
}

} // namespace

// Bottom and right are corrected before top and left, so a rectangle larger than the desktop ends
// with its top left corner on it and hangs over at the other sides. On a desktop from 0 to 600, a
// rectangle from 500 to 650 moves up by 50, to 450 to 600.
Rect onto_desktop(Rect r) {
    Rect desk{};
    get_region_bounds(get_desktop_region(), &desk);
    if (r.bottom > desk.bottom) r = offset(r, 0, desk.bottom - r.bottom);
    if (r.top < desk.top) r = offset(r, 0, desk.top - r.top);
    if (r.right > desk.right) r = offset(r, desk.right - r.right, 0);
    if (r.left < desk.left) r = offset(r, desk.left - r.left, 0);
    return r;
}

void reduced_canvas_size(int16_t height, int16_t width, int32_t budget, int16_t* rows, int16_t* columns,
                         double* step) {
    // One factor scales both sides so that rows * columns * 4 comes near the budget. A 600 x 500
    // canvas needs 1200000 bytes; with a budget of 300000 the root of 0.25 gives 0.5, so 300 x 250
    // and a step of 2. A canvas below the budget gets a factor above 1 and is enlarged.
    double s = budget < 1 ? 1.0 : std::sqrt(double(budget) / (double(height) * 4.0 * double(width)));
    // A side of 0 makes the quotient infinite; the size is then left unscaled.
    if (!(s > 0) || !std::isfinite(s)) s = 1.0;
    *rows = static_cast<int16_t>(std::lround(s * height));
    *columns = static_cast<int16_t>(std::lround(width * s));
    *step = 1.0 / s;
}

// Takes the nearest source pixel for each reduced one, compositing a full canvas row at a time so
// that only that row and the result need memory. The out parameters are written on success alone.
// The caller has to free the map, as run_navigator does with free_offscreen_pixmap.
pixmap32* build_reduced_canvas_image(canvas* c, int16_t* rows, int16_t* columns, double* step,
                                     int32_t budget) {
    if (!c || c->height <= 0 || c->width <= 0) return nullptr;
    int16_t r = 0, n = 0;
    double s = 1.0;
    reduced_canvas_size(c->height, c->width, budget, &r, &n, &s);
    if (r <= 0 || n <= 0 || n > kMaxPixmap32Columns) return nullptr;
    const int32_t block = int32_t(r) * n * 4, row_bytes = int32_t(c->width) * 4;
    // Room for both blocks is requested together, before the first is allocated.
    if (!RIP_instance().GetTileManager().memory_prep(uint64_t(block) + uint64_t(row_bytes))) return nullptr;
    auto* pixels = reinterpret_cast<uint32_t*>(alloc_ptr(block));
    if (!pixels) return nullptr;
    auto* row = reinterpret_cast<uint32_t*>(alloc_ptr(row_bytes));
    if (!row) {
        free_ptr(reinterpret_cast<Ptr>(pixels));
        return nullptr;
    }
    double y = 0;
    for (int i = 0; i < r; ++i, y += s) {
        // Rounding can land one past the end: 3 rows enlarged to 6 have a step of 0.5, so row 5
        // gives 2.5, rounded to 3 and held to 2.
        const auto source_row = static_cast<int16_t>(std::min<long>(std::lround(y), c->height - 1));
        composite_canvas_row(c, source_row, 0, c->width, row, false);
        double x = 0;
        for (int j = 0; j < n; ++j, x += s)
            pixels[size_t(i) * size_t(n) + size_t(j)] = row[std::min<long>(std::lround(x), c->width - 1)];
    }
    free_ptr(reinterpret_cast<Ptr>(row));
    // Until the map has been given the pixels they belong to this function, so a failure here has
    // to free them.
    pixmap32* map = new_pixmap32_header();
    if (!map) {
        free_ptr(reinterpret_cast<Ptr>(pixels));
        return nullptr;
    }
    set_pixmap32_data(map, r, n, pixels);
    *rows = r;
    *columns = n;
    *step = s;
    return map;
}

Rect navigator_view_rect(const canvas* c, int16_t port_height, int16_t port_width, double step) {
    // Zoom and view centre are 16.16 fixed point. A port 800 wide at zoom 2.0 shows 400 picture
    // pixels, which is 100 at a step of 4; a centre at 400 becomes 100, so the mark runs from 50
    // to 150.
    const double zoom = c->zoom > 0 ? c->zoom / 65536.0 : 1.0;
    const int h = int(std::lround(port_height / zoom / step)), w = int(std::lround(port_width / zoom / step));
    const int cx = int(std::lround(c->view_centre[0] / 65536.0 / step));
    const int cy = int(std::lround(c->view_centre[1] / 65536.0 / step));
    const int top = cy - h / 2, left = cx - w / 2;
    return Rect{int16_t(top), int16_t(left), int16_t(top + h), int16_t(left + w)};
}

void draw_navigator(layer_window* popup, const pixmap32* map, const Rect& view) {
    if (!popup || !map || !pixmap32_pixels(map)) return;
    saved_port keep;
    set_port(popup);
    Rect port;
    get_window_port_rect(popup, &port);
    set_clip_rect(&port);
    // Copying the whole image again also wipes the mark drawn before, so a moved mark needs no
    // erasing.
    copy_pixels_to_port(pixmap32_pixels(map), pixmap32_rows(map), pixmap32_columns(map), port.left, port.top);
    pen_normal();
    set_fore_color24(kViewMark);
    // Two nested frames just outside the view make a mark two pixels thick that leaves the marked
    // area itself uncovered.
    for (int16_t grow : {1, 2}) {
        Rect r = view;
        inset_rect(&r, int16_t(-grow), int16_t(-grow));
        frame_rect(&r);
    }
    set_fore_color24(0x000000);
}

// Works from the canvas's view_centre, so a caller stores the new centre first. The background is
// painted before the picture, which would otherwise be covered by it.
void apply_navigator_view() {
    canvas* c = current_canvas;
    layer_window* w = current_document_window;
    if (!c || !w) return;
    saved_port keep;
    set_port(w);
    recenter_view(c);
    update_scroll_bars(w);
    paint_window_background(c);
    (void)draw_document_view(c, nullptr, nullptr);
}

void run_navigator() {
    canvas* c = current_canvas;
    layer_window* w = current_document_window;
    if (!c || !w) return;
    set_cursor_by_id(cursor_watch, false);
    int16_t rows = 0, columns = 0;
    double step = 1.0;
    pixmap32* map = build_reduced_canvas_image(c, &rows, &columns, &step, kNavigatorBudget);
    set_cursor_by_id(cursor_arrow, false);
    if (!map) {
        report_error(kOutOfMemory);
        return;
    }
    Rect port;
    get_window_port_rect(w, &port);
    Rect place{};
    {
        // The pop-up stands at the window's lower left, inside the frame's inset, with the size of
        // the reduced image. The conversion to screen coordinates works on the current port, so
        // the document window is set first.
        saved_port keep;
        set_port(w);
        const frame_insets& in = document_frame_insets[c->is_brush_lab ? 1 : 0];
        Point bottom_left{port.bottom, int16_t(port.left + in.left)};
        local_to_global(&bottom_left);
        place = onto_desktop(Rect{int16_t(bottom_left.v - rows), bottom_left.h, bottom_left.v,
                                  int16_t(bottom_left.h + columns)});
    }
    const unsigned char title[] = "\x09Navigator";
    WindowPtr popup =
        new_window(&place, title, true, plain_box_definition, window_in_front(), false, nullptr);
    if (!popup) {
        free_offscreen_pixmap(map);
        return;
    }
    Rect view =
        navigator_view_rect(c, int16_t(port.bottom - port.top), int16_t(port.right - port.left), step);
    draw_navigator(popup, map, view);
    set_modal_menu_state(true);
    Rect popup_port;
    get_window_port_rect(popup, &popup_port);
    for (;;) {
        event_record e{};
        // While the pop-up is open, events other than mouse presses are taken and dropped.
        if (!wait_next_event(every_event, &e, 2, nullptr)) continue;
        if (e.kind != mouse_down_event) continue;
        Point local = e.where;
        {
            saved_port keep;
            set_port(popup);
            global_to_local(&local);
        }
        if (!contains(popup_port, local)) break;
        // A press inside the mark skips this jump, so the mark is then dragged from the point
        // where it was grabbed.
        if (!contains(view, local)) {
            // The mark is centred on the press, and the view with it.
            view =
                offset(view, local.h - (view.left + view.right) / 2, local.v - (view.top + view.bottom) / 2);
            c->view_centre[0] = static_cast<int32_t>(local.h * step * 65536.0 + 0.5);
            c->view_centre[1] = static_cast<int32_t>(local.v * step * 65536.0 + 0.5);
            apply_navigator_view();
            draw_navigator(popup, map, view);
        }
        // The drag moves the mark and the view by the mouse's moves, up to the point of its release.
        Point last = local;
        // The drag ends on a mouse-up event or when the button is simply found up. The last
        // position is still applied, since released is tested only after the body.
        for (bool released = false; !released;) {
            Point m;
            {
                saved_port keep;
                set_port(popup);
                event_record up{};
                if (get_next_event(event_mask(mouse_up_event), &up)) {
                    m = up.where;
                    global_to_local(&m);
                    released = true;
                } else {
                    released = !is_mouse_button_down();
                    get_mouse(&m);
                }
            }
            // The point is held inside the pop-up, so moves beyond its edge add nothing to the
            // view.
            m.h = std::clamp<int16_t>(m.h, popup_port.left, int16_t(popup_port.right - 1));
            m.v = std::clamp<int16_t>(m.v, popup_port.top, int16_t(popup_port.bottom - 1));
            if (m.h == last.h && m.v == last.v) continue;
            const int dh = m.h - last.h, dv = m.v - last.v;
            view = offset(view, dh, dv);
            // The mark moves in reduced pixels, the centre in 16.16 picture pixels: 5 to the right
            // at a step of 4 adds 20 * 65536 = 1310720.
            c->view_centre[0] += static_cast<int32_t>(dh * step * 65536.0 + 0.5);
            c->view_centre[1] += static_cast<int32_t>(dv * step * 65536.0 + 0.5);
            last = m;
            apply_navigator_view();
            draw_navigator(popup, map, view);
        }
    }
    set_modal_menu_state(false);
    free_offscreen_pixmap(map);
    dispose_window(popup);
    set_port(w);
}

void tracing_button_press(const event_record* event, const Rect& button) {
    layer_window* w = current_document_window;
    if (!event || !w) return;
    const uint32_t deadline = event->when + get_double_click_time();
    Point m = event->where;
    bool down = true;
    // Waits until the button comes up, the time runs out or the mouse leaves the button. Leaving
    // it ends the press without any action.
    while (down && !ticks_reached(get_ticks(), deadline) && contains(button, m)) {
        down = is_mouse_still_down();
        saved_port keep;
        set_port(w);
        get_mouse(&m);
    }
    if (!contains(button, m)) return;
    // Held past the double-click time the button offers the opacities; a button found up is a click.
    if (down && ticks_reached(get_ticks(), deadline)) {
        choose_tracing_opacity(m);
        return;
    }
    toggle_tracing_paper();
}

void toggle_tracing_paper() {
    canvas* c = current_canvas;
    if (!c || !clone_source_usable(c)) return;
    tracing_paper_on = tracing_paper_on ? 0 : 1;
    for (int16_t group : kTracingGroups)
        set_command_enabled(group, tracing_paper_on ? 1 : 0);
    // Turning the paper on hides the grid and updates the grid's command groups; turning it off
    // does not bring the grid back.
    if (tracing_paper_on) {
        grid_shown = 0;
        for (int16_t group : kGridGroups)
            set_command_enabled(group, 0);
    }
    invalidate_all_document_windows();
    reload_current_frame();
    invalidate_front_window();
}

void toggle_impasto_lighting() {
    canvas* c = current_canvas;
    if (!c) return;
    // The lighting block is made on first use. If that fails, the switch stays as it was and
    // nothing is recorded.
    if (!c->lighting && !ensure_lighting(c)) return;
    c->impasto_shown = c->impasto_shown ? 0 : 1;
    record_impasto_toggle(c->impasto_shown);
    invalidate_front_window();
    // The button's picture shows the new state.
    if (current_document_window) draw_document_window_frame(current_document_window);
}

// An opacity of 0.5 gives item 5; full opacity gives 0, so no item is checked.
int16_t tracing_opacity_item(float opacity) {
    return static_cast<int16_t>((1.0f - opacity) * 10.0f);
}

// Item 5 gives 0.5; item 10 gives 0, and later items are held there.
float tracing_opacity_of_item(int16_t item) {
    return std::clamp(1.0f - float(item) / 10.0f, 0.0f, 1.0f);
}

void choose_tracing_opacity(Point local) {
    layer_window* w = current_document_window;
    MenuHandle menu = load_menu(kTracingOpacityMenu);
    if (!w || !menu) return;
    hide_tooltip();
    Point at{int16_t(local.v + 1), int16_t(local.h - 1)};
    {
        saved_port keep;
        set_port(w);
        local_to_global(&at);
    }
    const int16_t k = tracing_opacity_item(tracing_opacity);
    if (k > 0) check_menu_item(menu, k, 1);
    // The item number is in the low 16 bits of the result. With 0 nothing was chosen and the
    // opacity stays.
    const int16_t item = int16_t(track_popup_menu(menu, at.v, at.h, int16_t(k + 1)) & 0xFFFF);
    if (item > 0) tracing_opacity = tracing_opacity_of_item(item);
    free_menu(menu);
    invalidate_all_document_windows();
    reload_current_frame();
    invalidate_front_window();
}
