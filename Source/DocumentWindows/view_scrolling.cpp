/*
 * Scrolls a canvas view by moving the pixels already on screen and invalidating what the move
 * uncovers, or the whole content when too little would remain. It also tells long-running drawing
 * whether user input is waiting, and holds the lazily created update region and tile pixmaps,
 * which are kept in file-level globals and shared by their callers.
 */
#include "DocumentWindows/view_scrolling.h"

#include <algorithm>
#include <cstdlib>

#include "Base/current_document.h"
#include "Controls/pixmap32.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_transform.h"
#include "Effects/marquee_outline_flag.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_scroll_rect.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kTile = 240;
constexpr int32_t kTileBytes = kTile * kTile * 4;
constexpr uint8_t kSpace = 0x20;

RgnHandle g_scroll_update = nullptr;
pixmap32* g_tile_pixmap = nullptr;
pixmap32* g_tile_header = nullptr;

bool typing_into_text_layer() {
    const canvas* c = current_canvas;
    return current_tool_kind == tool_kind_text && c && c->current_layer &&
           c->current_layer->kind == picture_kind_text;
}

} // namespace

// The same region is returned on every call, so its contents last only until the next use. It can
// be null if creation fails, and scroll_canvas_view then invalidates instead of scrolling.
RgnHandle view_scroll_update_region() {
    if (!g_scroll_update) g_scroll_update = new_region();
    return g_scroll_update;
}

void scroll_canvas_view(layer_port* port, canvas* c, int32_t dh, int32_t dv) {
    if (!c) return;
    // Limits the step to the view's extent: with visible_top = 30, a dv of -50 becomes -30. The
    // far edge is applied last, so it wins if the two limits conflict.
    dv = std::max(dv, -c->visible_top);
    dh = std::max(dh, -c->visible_left);
    dv = std::min(dv, c->view_height - c->visible_bottom);
    dh = std::min(dh, c->view_width - c->visible_right);
    if (dh == 0 && dv == 0) return;
    invalidate_marquee();
    if (port) set_port(port);
    // view_centre is in picture coordinates, so the window step, widened to 16.16, must go through
    // the view transform before it is added.
    const FixedPoint step = map_window_vector_to_picture(c, FixedPoint{dh * 65536, dv * 65536});
    c->view_centre[0] += step.h;
    c->view_centre[1] += step.v;
    // With a current layer, or tracing paper under the grid, the area outside the picture may show
    // something, so the whole content moves.
    const bool whole = c->current_layer || (tracing_paper_on && grid_shown);
    // Copied before update_view_geometry so that it still describes where the pixels are now; the
    // union further down adds the picture's new place.
    const Rect kept = whole ? c->content_rect : c->picture_window_rect;
    update_view_geometry(c, false);
    auto* window = static_cast<layer_window*>(c->window);
    if (!window) return;
    const int32_t content_height = c->content_rect.bottom - c->content_rect.top;
    const int32_t content_width = c->content_rect.right - c->content_rect.left;
    // A shift as large as the content leaves no old pixels to reuse, so only smaller shifts are
    // scrolled: at a width of 800, a dh of 799 scrolls and 800 redraws everything.
    if (std::abs(dv) < content_height && std::abs(dh) < content_width) {
        Rect view;
        get_view_content_rect(c, &view);
        Rect grown = kept;
        grown.top = static_cast<int16_t>(grown.top - 1);
        grown.left = static_cast<int16_t>(grown.left - 1);
        grown.bottom = static_cast<int16_t>(grown.bottom + 1);
        grown.right = static_cast<int16_t>(grown.right + 1);
        Rect moving;
        rect_intersect(rect_union(c->picture_window_rect, grown), view, &moving);
        RgnHandle update = view_scroll_update_region();
        saved_port keep;
        set_port(window);
        set_clip_rect(&view);
        if (update) {
            // Pixels move against the view: a dh of 10 shows more on the right, so the image
            // shifts 10 to the left.
            scroll_rect(&moving, static_cast<int16_t>(-dh), static_cast<int16_t>(-dv), update);
            invalidate_window_region(window, update);
        } else {
            invalidate_window_rect(window, &moving);
        }
        Rect bounds;
        get_window_port_rect(window, &bounds);
        set_clip_rect(&bounds);
        // The window copy of the operation rectangle depends on the view, so it is recomputed from
        // the new geometry.
        c->op_rect_window = picture_rect_to_window_rect(c, &c->op_rect);
        return;
    }
    invalidate_window_rect(window, &c->content_rect);
}

// Scans the queue without removing the mouse-down or key-down that causes the interrupt, so it is
// still there for normal event handling. Space is the exception: it is taken out and ignored,
// unless the text tool is typing into a text layer, where it counts as input.
bool user_interrupt_pending() {
    pump_native_messages();
    event_queue_header* queue = get_event_queue();
    if (!queue) return false;
    for (event_queue_entry* e = queue->head; e;) {
        if (e->kind == mouse_down_event) return true;
        if (e->kind != key_down_event) {
            e = e->next;
            continue;
        }
        if ((e->message & 0xFF) != kSpace || typing_into_text_layer()) return true;
        // Earlier key-downs would have answered already, so the first key-down is this space.
        event_record taken;
        get_next_event(event_mask(key_down_event), &taken);
        // The taken entry has left the queue, so its next pointer cannot be followed and the scan
        // restarts at the head.
        e = queue->head;
    }
    return false;
}

// Sets both globals or neither, so a failed call can be repeated. Only the first pixmap gets
// pixels here, 240 * 240 * 4 = 230400 bytes; the second stays a bare header.
bool init_view_tile_pixmaps() {
    if (g_tile_pixmap && g_tile_header) return true;
    RIP_instance().GetTileManager().memory_prep(kTileBytes);
    auto* pixels = reinterpret_cast<uint32_t*>(alloc_ptr(kTileBytes));
    if (!pixels) return false;
    pixmap32* map = new_pixmap32_header();
    pixmap32* header = new_pixmap32_header();
    if (!map || !header) {
        free_ptr(reinterpret_cast<Ptr>(pixels));
        if (map) free_offscreen_pixmap(map);
        if (header) free_offscreen_pixmap(header);
        return false;
    }
    set_pixmap32_data(map, kTile, kTile, pixels);
    g_tile_pixmap = map;
    g_tile_header = header;
    return true;
}

// Null until init_view_tile_pixmaps has succeeded.
pixmap32* view_tile_pixmap() {
    return g_tile_pixmap;
}

pixmap32* view_tile_header() {
    return g_tile_header;
}
