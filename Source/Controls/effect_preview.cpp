/*
 * Shows part of a picture in a dialog while an effect is being set up. The visible window of the
 * source is read into a work map, processed there by the caller, merged into a display map and
 * drawn. The calls therefore run in order: open_effect_preview, update_effect_preview,
 * finish_preview_row for the processed rows, composite_effect_preview, draw_effect_preview. They
 * share the single record g_preview, whose offsets say which part of the source is visible.
 * Dragging takes a shorter path: it reads unprocessed pixels straight into the display map and
 * draws them.
 */
#include "Controls/effect_preview.h"

#include <algorithm>
#include <vector>

#include "Base/user_abort.h"
#include "Base/current_document.h"
#include "Controls/cursor_manager.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Network/network_session.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "PlugIns/output_preview_plugin.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"

namespace {

// Owns the display and work maps, which free_maps releases. The picture and the dialog are only
// pointed to, so close_effect_preview has to run before either goes away.
effect_preview_record g_preview;

bool is_open() {
    return g_preview.source_picture != nullptr && g_preview.work && g_preview.display;
}

// The document the picture belongs to: the canvas itself, or the current document for a layer.
canvas* document_of(picture* p) {
    if (!p) return nullptr;
    // A layer is matched with the document that is current at the time of this call, not the one
    // that was current when the preview opened.
    return p->is_canvas ? static_cast<canvas*>(p) : current_canvas;
}

// Where the picture's coordinates lie in the document's: a layer's position, none for the canvas.
Point picture_origin(picture* p) {
    if (!p || p->is_canvas) return Point{0, 0};
    return Point{p->origin_v, p->origin_h};
}

// The document shows a mask channel: its mask view mode is 2, 3 or 4.
mask_channel* shown_mask(canvas* c) {
    if (!c || c->channel_view < 2 || c->channel_view > 4) return nullptr;
    const auto* channel = static_cast<const channel_entry*>(c->current_channel);
    return channel && is_mask_channel_kind(channel->kind) ? channel->mask : nullptr;
}

void fill_white(uint32_t* p, int32_t count) {
    if (count > 0) std::fill(p, p + count, kPreviewWhite);
}

// The row is not checked, so callers keep it below the map's row count. Rows follow each other
// without padding, one map width apart.
uint32_t* row_of(pixmap32* map, int32_t row) {
    return pixmap32_pixels(map) + size_t(row) * size_t(pixmap32_columns(map));
}

// The window's rows read from a database in its own coordinates (window moved by shift), each row cut
// to the database's size (rows and columns outside stay as they are).
template <typename Read>
void read_rows(pixmap32* map, const Rect& window, Point shift, int32_t height, int32_t width, Read read) {
    const int32_t columns = window.right - window.left;
    for (int32_t r = 0; r < window.bottom - window.top && r < pixmap32_rows(map); ++r) {
        const int32_t v = window.top + r + shift.v;
        if (v < 0 || v >= height) continue;
        // For a window from 10 to 60, a shift of -20 and a width of 25, the range -10 to 40 is cut
        // to 0 to 25. The 25 pixels then go to column 10 of the map row, because the first ten
        // columns lie left of the database.
        const int32_t h0 = std::max<int32_t>(window.left + shift.h, 0);
        const int32_t h1 = std::min<int32_t>(
            window.left + shift.h + std::min<int32_t>(columns, pixmap32_columns(map)), width);
        if (h1 <= h0) continue;
        read(int16_t(v), int16_t(h0), int16_t(h1 - h0), row_of(map, r) + (h0 - window.left - shift.h));
    }
}

// Reads the current window into the map: the shown mask channel, the picture itself, or (composite) the
// document's composite of all layers. Rows and columns beyond the window are white.
void read_window(pixmap32* map, bool composite) {
    const Rect window = get_preview_rects();
    picture* p = g_preview.source_picture;
    canvas* doc = document_of(p);
    const int32_t rows = std::min<int32_t>(window.bottom - window.top, pixmap32_rows(map));
    const int32_t columns = std::min<int32_t>(window.right - window.left, pixmap32_columns(map));
    // The whole map is whitened first because the readers below skip rows and columns that lie
    // outside the database.
    fill_white(pixmap32_pixels(map), int32_t(pixmap32_rows(map)) * pixmap32_columns(map));
    if (rows <= 0 || columns <= 0) return;
    const Point origin = picture_origin(p);
    mask_channel* mask = g_preview.composite_mode == 0 ? shown_mask(doc) : nullptr;
    if (mask && doc) {
        IPictureDatabase* image = slot_database(doc->image_plane);
        IPictureDatabase* values = slot_database(mask->plane);
        const int16_t byte = g_preview.mask_byte;
        // Byte 0 reads the image and then the mask values into the same rows; bytes 1 to 3 read
        // only the mask values. With any other index nothing is read.
        if (byte == 0 && image)
            read_rows(map, window, origin, doc->height, doc->width,
                      [&](int16_t v, int16_t h, int16_t n, uint32_t* out) { image->pb_get(v, h, n, out); });
        if (values && byte >= 0 && byte <= 3)
            read_rows(map, window, origin, doc->height, doc->width,
                      [&](int16_t v, int16_t h, int16_t n, uint32_t* out) {
                          values->pb_get_mask(v, h, n, out, byte, false);
                      });
        if (composite) {
            // Mask values are shown grey.
            for (int32_t r = 0; r < rows; ++r) {
                uint32_t* row = row_of(map, r);
                for (int32_t i = 0; i < columns; ++i) {
                    const uint32_t v = byte != 0 ? row[i] >> 24 : row[i] & 0xFF;
                    // Repeats the value in the three colour bytes and clears the top one: 0x80
                    // becomes 0x808080.
                    row[i] = v * 0x010101u;
                }
            }
        }
        return;
    }
    // The picture's own pixels are read in its own coordinates, so no shift is applied and no
    // document is needed.
    if (!composite && g_preview.composite_mode == 0) {
        if (IPictureDatabase* image = slot_database(p->image_plane))
            read_rows(map, window, Point{0, 0}, p->height, p->width,
                      [&](int16_t v, int16_t h, int16_t n, uint32_t* out) { image->pb_get(v, h, n, out); });
        return;
    }
    if (!doc) return;
    const Rect in_document{int16_t(window.top + origin.v), int16_t(window.left + origin.h),
                           int16_t(window.top + origin.v + rows), int16_t(window.left + origin.h + columns)};
    // Beyond the document lies its paper; only the part inside it is composited.
    for (int32_t r = 0; r < rows; ++r)
        std::fill(row_of(map, r), row_of(map, r) + columns, doc->paper_color & 0x00FFFFFF);
    Rect inside{};
    if (!rect_intersect(in_document, Rect{0, 0, doc->height, doc->width}, &inside)) return;
    const int32_t inside_rows = inside.bottom - inside.top, inside_columns = inside.right - inside.left;
    // Holds only the part inside the document, which is then copied to its place in the map. If
    // the window starts at column -15 of the document, the block begins at column 15 of the map
    // and the paper colour stays visible to its left.
    std::vector<uint32_t> block(size_t(inside_rows) * size_t(inside_columns));
    reset_composite_cache();
    composite_canvas_rect(doc, block.data(), int16_t(inside_rows), int16_t(inside_columns), &inside);
    for (int32_t r = 0; r < inside_rows; ++r)
        std::copy_n(block.data() + size_t(r) * size_t(inside_columns), inside_columns,
                    row_of(map, inside.top - in_document.top + r) + (inside.left - in_document.left));
}

void free_maps() {
    if (g_preview.display) free_offscreen_pixmap(g_preview.display);
    if (g_preview.work) free_offscreen_pixmap(g_preview.work);
    // Clearing the pointers makes is_open false and lets this function run again without freeing a
    // map twice.
    g_preview.display = nullptr;
    g_preview.work = nullptr;
}

int16_t centred_offset(int32_t source, int32_t preview) {
    // Starts the preview in the middle of a larger source: 500 wide with a preview of 200 gives
    // 250 - 100 = 150. A source smaller than the preview starts at 0.
    return source < preview ? int16_t(0) : int16_t(source / 2 - preview / 2);
}

} // namespace

const effect_preview_record& effect_preview() {
    return g_preview;
}

bool open_effect_preview(WindowPtr dialog, picture* source_picture, const Rect* source, const Rect* preview,
                         uint8_t compositing_option, uint8_t composite_mode) {
    free_maps();
    g_preview.dialog = dialog;
    g_preview.source_picture = source_picture;
    g_preview.source = source ? *source : Rect{};
    g_preview.preview = preview ? *preview : Rect{};
    g_preview.compositing_option = compositing_option;
    g_preview.composite_mode = composite_mode;
    const int32_t ph = g_preview.preview.bottom - g_preview.preview.top;
    const int32_t pw = g_preview.preview.right - g_preview.preview.left;
    g_preview.offset_h = centred_offset(g_preview.source.right - g_preview.source.left, pw);
    g_preview.offset_v = centred_offset(g_preview.source.bottom - g_preview.source.top, ph);
    // Having no picture is not a failure: the dialog and rectangle are kept, and
    // draw_effect_preview fills the area with a flat colour.
    if (!source_picture) return true;
    // An empty preview rectangle leaves both maps null and so ends as a failure, just like a
    // failed allocation. The half-made pair is then freed, so is_open never sees one map without
    // the other.
    g_preview.display = ph > 0 && pw > 0 ? new_pixmap32(int16_t(ph), int16_t(pw)) : nullptr;
    g_preview.work = g_preview.display ? new_pixmap32(int16_t(ph), int16_t(pw)) : nullptr;
    if (!g_preview.display || !g_preview.work) {
        free_maps();
        g_preview.source_picture = nullptr;
        return false;
    }
    g_preview.row_length = pixmap32_columns(g_preview.work);
    g_preview.pan_with_command = 0;
    // Each successful opening resets the mask byte and the command-key panning, so
    // set_preview_mask_byte and set_preview_pan_with_command take effect only when called after
    // it.
    g_preview.mask_byte = 3;
    return true;
}

// Returns the visible window in source coordinates and also stores the clamped offsets, so calling
// it changes state. With a source from 0 to 500, a preview of 200 and an offset of 350, the right
// edge would be 550; the offset becomes 300 and the window 300 to 500. The test against zero comes
// last, so the window never starts before the source.
Rect get_preview_rects() {
    const Rect& s = g_preview.source;
    const int32_t ph = g_preview.preview.bottom - g_preview.preview.top;
    const int32_t pw = g_preview.preview.right - g_preview.preview.left;
    const int32_t bottom = ph < s.bottom - s.top ? s.top + ph : s.bottom;
    const int32_t right = pw < s.right - s.left ? s.left + pw : s.right;
    int32_t dv = g_preview.offset_v, dh = g_preview.offset_h;
    if (right + dh > s.right) dh = s.right - right;
    if (bottom + dv > s.bottom) dv = s.bottom - bottom;
    if (dh < 0) dh = 0;
    if (dv < 0) dv = 0;
    g_preview.offset_h = int16_t(dh);
    g_preview.offset_v = int16_t(dv);
    return Rect{int16_t(s.top + dv), int16_t(s.left + dh), int16_t(bottom + dv), int16_t(right + dh)};
}

// Returns the first work pixel, or null when no preview is open. The pointer holds until the
// preview is closed or opened again, since both free the map.
uint32_t* update_effect_preview() {
    if (!is_open()) return nullptr;
    g_preview.row_length = pixmap32_columns(g_preview.work);
    read_window(g_preview.work, false);
    return pixmap32_pixels(g_preview.work);
}

// Finishes one processed row in place and returns the distance to the next row in pixels. A count
// of 120 in a row of 200 leaves 80 pixels to be whitened.
int16_t finish_preview_row(uint32_t* row, int16_t count) {
    if (!is_open() || !row) return g_preview.row_length;
    if (count > g_preview.row_length) count = g_preview.row_length;
    if (count < 0) count = 0;
    canvas* doc = document_of(g_preview.source_picture);
    if (color_plugin_number != 0 && doc && doc->output_preview_on) {
        if (suite_plugin* plugin = nth_suite_plugin(color_plugin_number)) {
            output_preview_message message{};
            // Source and destination are the same row, so the plug-in works in place. It runs
            // before the padding and is given only the count pixels, so the white margin is not
            // passed to it.
            message.source = row;
            message.destination = row;
            message.count = count;
            send_plugin_selector(plugin, kSelectorRunOutputPreview, &message);
        }
    }
    fill_white(row + count, g_preview.row_length - count);
    return g_preview.row_length;
}

void composite_effect_preview(uint32_t* rows_end, int16_t row_count) {
    (void)row_count;
    if (!is_open()) return;
    pixmap32* work = g_preview.work;
    const int32_t total = int32_t(pixmap32_rows(work)) * pixmap32_columns(work);
    // A row end outside the work pixels counts as the end of them.
    int64_t done = rows_end ? int64_t(rows_end - pixmap32_pixels(work)) : total;
    if (done < 0 || done > total) done = total;
    // Whatever the caller did not reach is whitened. In a map of 10 rows by 200, a row end at
    // pixel 1400 leaves the last 600 pixels white.
    fill_white(pixmap32_pixels(work) + done, int32_t(total - done));
    canvas* doc = document_of(g_preview.source_picture);
    // In these cases the processed pixels are already the final picture, so they are shown without
    // the other layers.
    if (!doc || shown_mask(doc) || g_preview.composite_mode == 1) {
        std::copy_n(pixmap32_pixels(work), total, pixmap32_pixels(g_preview.display));
        return;
    }
    // The processed window stands in for the picture in the document's composite; the part of the
    // preview beyond the window stays white.
    const Rect window = get_preview_rects();
    const int32_t rows = std::min<int32_t>(window.bottom - window.top, pixmap32_rows(work));
    const int32_t columns = std::min<int32_t>(window.right - window.left, pixmap32_columns(work));
    fill_white(pixmap32_pixels(g_preview.display), total);
    if (rows <= 0 || columns <= 0) return;
    // Both blocks are packed to the window's width, whereas the map's rows are as wide as the
    // preview. The copies before and after the compositing convert between the two layouts.
    std::vector<uint32_t> processed(size_t(rows) * size_t(columns)), out(processed.size());
    for (int32_t r = 0; r < rows; ++r)
        std::copy_n(row_of(work, r), columns, processed.data() + size_t(r) * size_t(columns));
    const Point origin = picture_origin(g_preview.source_picture);
    const Rect in_document{int16_t(window.top + origin.v), int16_t(window.left + origin.h),
                           int16_t(window.top + origin.v + rows), int16_t(window.left + origin.h + columns)};
    reset_composite_cache();
    composite_preview_rect(doc, out.data(), int16_t(rows), int16_t(columns), &in_document, processed.data(),
                           false, g_preview.source_picture);
    for (int32_t r = 0; r < rows; ++r)
        std::copy_n(out.data() + size_t(r) * size_t(columns), columns, row_of(g_preview.display, r));
}

void draw_effect_preview() {
    if (!g_preview.dialog) return;
    saved_port keep;
    set_port(g_preview.dialog);
    if (!is_open()) {
        set_fore_color24(kPreviewGrey);
        paint_rect(&g_preview.preview);
        set_fore_color24(0x000000);
        return;
    }
    // The port's colours are set to black on white for the copy and put back afterwards.
    const uint32_t fore = get_fore_color24(), back = get_back_color24();
    set_fore_color24(0x000000);
    set_back_color24(0xFFFFFF);
    copy_pixels_to_port(pixmap32_pixels(g_preview.display), pixmap32_rows(g_preview.display),
                        pixmap32_columns(g_preview.display), g_preview.preview.left, g_preview.preview.top);
    set_fore_color24(fore);
    set_back_color24(back);
}

void invalidate_effect_preview() {
    if (!g_preview.dialog) return;
    invalidate_window_rect(g_preview.dialog, &g_preview.preview);
}

// The point is in the dialog's local coordinates, and the colour comes from the display map, so it
// is the composited result and not the source. With the preview at top 10, left 20 and 200
// columns, point v 12, h 30 reads pixel 2 * 200 + 10 = 410. A null out only tests whether the
// point is inside.
bool get_preview_pixel(Point point, uint32_t* out) {
    if (!is_open() || !rect_contains(g_preview.preview, point)) return false;
    if (out)
        *out = pixmap32_pixels(g_preview.display)[size_t(point.v - g_preview.preview.top) *
                                                      size_t(pixmap32_columns(g_preview.display)) +
                                                  size_t(point.h - g_preview.preview.left)];
    return true;
}

void set_preview_cursor(const event_record* event) {
    if (!is_open() || !event || !g_preview.dialog) return;
    {
        saved_port keep;
        set_port(g_preview.dialog);
        Point local = event->where;
        // The event gives a screen point; the conversion uses the current port, which is why the
        // dialog's port is set first.
        global_to_local(&local);
        if (rect_contains(g_preview.preview, local))
            set_cursor_by_id(g_preview.pan_with_command && (event->modifiers & command_key)
                                 ? kPreviewCommandCursor
                                 : kPreviewPanCursor,
                             false);
        else
            set_cursor_by_id(cursor_arrow, false);
    }
    pump_network_packets();
}

void track_effect_preview(const event_record* event) {
    if (!is_open() || !event || !g_preview.dialog) return;
    saved_port keep;
    set_port(g_preview.dialog);
    Point last = event->where;
    global_to_local(&last);
    if (!rect_contains(g_preview.preview, last)) return;
    set_cursor_by_id(kPreviewPanCursor, false);
    // Input read in one go still moves the window to where the button came up.
    for (bool released = false; !released;) {
        Point now{};
        int16_t result = 0;
        wait_mouse_change(g_preview.dialog, &now, &result);
        // Only result 5 keeps the drag going. Any other result makes this the last pass, with the
        // position read afresh from the mouse.
        if (result != 5) {
            released = true;
            get_mouse(&now);
        }
        // The continue still tests released, so letting go without a further move ends the loop.
        if (now.h == last.h && now.v == last.v) continue;
        // Moving the mouse right moves the window left over the source.
        g_preview.offset_h = int16_t(g_preview.offset_h - (now.h - last.h));
        g_preview.offset_v = int16_t(g_preview.offset_v - (now.v - last.v));
        last = now;
        // Clamping at every step keeps movement past the edge from adding up, so the window
        // follows at once when the mouse turns back. A move from 100 to 110 with offset 50 gives
        // 40; with offset 5 it gives -5, stored as 0.
        get_preview_rects();
        // Reads into the display map and leaves the work map alone, so the drag shows the source
        // without the effect until the caller runs the update and compositing calls again.
        read_window(g_preview.display, true);
        draw_effect_preview();
    }
    set_cursor_by_id(cursor_arrow, false);
    invalidate_effect_preview();
}

void set_preview_mask_byte(int16_t index) {
    // Stored unchecked; read_window acts only on 0 to 3, and only while a mask channel is shown.
    g_preview.mask_byte = index;
}

void set_preview_pan_with_command(bool on) {
    g_preview.pan_with_command = on ? 1 : 0;
}

void close_effect_preview() {
    free_maps();
    g_preview.source_picture = nullptr;
    // With no dialog, drawing and invalidating do nothing, so a late call after closing has no
    // effect.
    g_preview.dialog = nullptr;
}
