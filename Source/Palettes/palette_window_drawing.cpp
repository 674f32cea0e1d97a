/*
 * Repaints a palette window by composing its objects in a shared scratch block, copying the block
 * to the window, letting the objects draw on the window itself and painting the frame last. When
 * no scratch block can be had, draw_rect and draw_halves call each other on ever smaller halves of
 * the area. Port and clip change many times on the way, so draw_rect saves the clip first and puts
 * it back at the end. The background tile, its offset and the grey text colour are globals shared
 * with other code. The remaining functions are small services for tiles, fills, arrows, window
 * moves and menu numbers.
 */
#include "Palettes/palette_window_drawing.h"

#include <cstring>

#include "Controls/window_record.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

pixel_handle palette_background_tile = nullptr;
bool palette_tile_is_grey = false;
int16_t palette_tile_offset = 0;
uint32_t palette_gray_text_color = 0x808080;
int16_t current_dynamic_menu = 0;

namespace {

constexpr int16_t kThemeGrowBox = 10;
constexpr int32_t kBlockHeader = int32_t(sizeof(Rect));

uint32_t system_rgb(int index) {
    // GetSysColor answers 0x00BBGGRR, while the drawing code takes 0x00RRGGBB: 0x112233 becomes
    // 0x332211.
    const uint32_t bgr = GetSysColor(index);
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

int16_t scroll_bar_width() {
    // GetSystemMetrics answers 0 when it fails; 15 pixels stand in then.
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    return int16_t(w > 0 ? w : 15);
}
int16_t scroll_bar_height() {
    const int h = GetSystemMetrics(SM_CYHSCROLL);
    return int16_t(h > 0 ? h : 15);
}

uint32_t* block_pixels(pixel_handle h) {
    // The pixels start right after the Rect that heads the block.
    return reinterpret_cast<uint32_t*>(*h + kBlockHeader);
}

Rect window_bounds(const palette_record* p) {
    Rect r{};
    if (p->window) get_window_port_rect(p->window, &r);
    return r;
}

// Visits the palette's own objects before those of the current page, so in a drawing pass the
// page's objects come out on top.
template <typename F> void each_object(palette_record* p, F f) {
    for (palette_obj* o : p->objects)
        f(o);
    if (p->current_state)
        for (palette_obj* o : p->current_state->objects)
            f(o);
}

void draw_frame(palette_record* p, const Rect& area, const Rect& content) {
    const Rect bounds = window_bounds(p);
    if (p->flags & (kPaletteGrowBox | kPaletteCardOpen)) {
        set_clip_rect(&bounds);
        // The margin between the window bounds and the content, within the area.
        RgnHandle margin = new_region(), inner = new_region(), cut = new_region();
        if (margin && inner && cut) {
            // Bounds less content, cut to the area asked for: the frame is painted after the
            // objects and must not cover what they drew in the content.
            rect_region(margin, &bounds);
            rect_region(inner, &content);
            diff_region(margin, inner, margin);
            rect_region(cut, &area);
            sect_region(margin, cut, margin);
            if (p->flags & kPaletteScrollBar) {
                // A scroll bar has already drawn itself on the window by now, so its strip is
                // taken out of the margin before that is painted.
                const Rect strip{content.top, int16_t(bounds.right - scroll_bar_width()), content.bottom,
                                 bounds.right};
                rect_region(cut, &strip);
                diff_region(margin, cut, margin);
            }
            set_fore_color24(system_rgb(COLOR_BTNFACE));
            visit_region_rects(
                margin, [](const Rect& r, void*) { paint_rect(&r); }, nullptr);
        }
        dispose_region(margin);
        dispose_region(inner);
        dispose_region(cut);
        Rect grow{int16_t(bounds.bottom - scroll_bar_height()), int16_t(bounds.right - scroll_bar_width()),
                  bounds.bottom, bounds.right};
        if (!is_theme_active()) {
            grow.left = int16_t(grow.left - 1);
            grow.bottom = int16_t(grow.bottom - 2);
            grow.right = int16_t(grow.right - 1);
        }
        if (p->flags & kPaletteGrowBox) {
            Rect clip{};
            // The grow box is drawn only where the area touches it. Afterwards the clip goes back
            // to the whole window for the lines below.
            if (rect_intersect(grow, area, &clip)) {
                set_clip_rect(&clip);
                draw_theme_element(kThemeGrowBox, 1, 2, &grow);
                set_clip_rect(&bounds);
            }
        }
        // One pixel outside the content on each side, so the frame line does not cover the
        // objects.
        Rect frame{int16_t(content.top - 1), int16_t(content.left - 1), int16_t(content.bottom + 1),
                   int16_t(content.right + 1)};
        set_fore_color24(system_rgb(COLOR_3DDKSHADOW));
        frame_rect(&frame);
        if (p->flags & kPaletteCardOpen) {
            // Carries the bottom line of the frame on below the scroll bar.
            move_to(int16_t(frame.right), int16_t(frame.bottom - 1));
            line_to(int16_t(frame.right + scroll_bar_width()), int16_t(frame.bottom - 1));
        }
    } else if (p->flags & kPaletteCards) {
        const Rect frame{bounds.top, bounds.left, int16_t(bounds.bottom - 1), bounds.right};
        set_clip_rect(&frame);
        set_fore_color24(system_rgb(COLOR_3DDKSHADOW));
        frame_rect(&frame);
    }
}

// Draws the objects of the drawing area; false when no scratch block could be had.
bool draw_objects(palette_record* p, const Rect& requested, const Rect& drawing) {
    const int16_t height = int16_t(drawing.bottom - drawing.top),
                  width = int16_t(drawing.right - drawing.left);
    pixel_handle buffer = get_scratch_pixel_handle(height, width);
    if (!buffer) return false;
    set_clip_rect(&drawing);
    // Without a background tile the palette shows the button face.
    fill_pixel_handle_rect(buffer, Rect{0, 0, height, width}, system_rgb(COLOR_BTNFACE));
    fill_palette_background(buffer, 0, 0);
    bool drew = false;
    // The draw call stands before the || so that each object is drawn even after one has answered
    // true.
    each_object(p, [&](palette_obj* o) { drew = o->draw(buffer, drawing, kPhaseOffscreen) || drew; });
    // Drawing the objects may have changed the port or the clip, so both are set again before the
    // copy.
    set_port(p->window);
    set_clip_rect(&drawing);
    if (drew) {
        copy_pixels_to_port(block_pixels(buffer), height, width, drawing.left, drawing.top);
    } else {
        // When no object drew, the composed block is not copied and the area gets the plain button
        // face.
        set_fore_color24(system_rgb(COLOR_BTNFACE));
        paint_rect(&drawing);
    }
    // Released before the window phase, so the shared block is free again while the objects draw
    // on the window.
    release_scratch_pixel_handle();
    each_object(p, [&](palette_obj* o) {
        Rect clip{};
        // A scroll bar can lie outside the content, so it is clipped to the area asked for and not
        // to the drawing area.
        const Rect& within = o->kind == palette_kind_scroll_bar ? requested : drawing;
        if (!rect_intersect(o->extent, within, &clip)) return;
        set_port(p->window);
        set_clip_rect(&clip);
        (void)o->draw(nullptr, clip, kPhaseWindow);
    });
    return true;
}

void draw_rect(palette_record* p, const Rect* area_in, int32_t options, int depth);

void draw_halves(palette_record* p, const Rect& area, int depth) {
    // One row cannot be split further: its objects are left undrawn rather than split forever.
    if (area.bottom - area.top <= 1) return;
    // Each half asks for a scratch block of about half the height: rows 0 to 101 become 0 to 50
    // and 50 to 101.
    const int16_t middle = int16_t((area.top + area.bottom) / 2);
    const Rect upper{area.top, area.left, middle, area.right};
    const Rect lower{middle, area.left, area.bottom, area.right};
    draw_rect(p, &upper, 0, depth + 1);
    draw_rect(p, &lower, 0, depth + 1);
}

void draw_rect(palette_record* p, const Rect* area_in, int32_t options, int depth) {
    if (!p || !p->window || !p->window->visible) return;
    // A page number is set but its page is not there, so there is nothing consistent to draw.
    if (p->current_state_id != 0 && !p->current_state) return;
    saved_port keep;
    set_port(p->window);
    RgnHandle saved = new_region();
    if (saved) get_clip(saved);
    // Refreshed before the objects draw, so that disabled text follows the current system colours.
    palette_gray_text_color = system_rgb(COLOR_GRAYTEXT);
    const Rect bounds = window_bounds(p);
    Rect area = area_in ? *area_in : bounds;
    // When the palette is the front document window and exactly its whole bounds are asked for,
    // the area shrinks to the box around its objects, counting just the current page's objects if
    // there is a page.
    if (front_document_window() == p->window && area_in &&
        std::memcmp(area_in, &bounds, sizeof bounds) == 0) {
        // Starts inside out, so that the first object's edges replace it: in a window 200 wide and
        // 100 high it is 100, 200, 0, 0, and an object at 10, 20, 30, 60 turns it into just that.
        Rect box{bounds.bottom, bounds.right, 0, 0};
        each_object(p, [&](palette_obj* o) {
            if (p->current_state && o->state != p->current_state) return;
            box = rect_union_of_edges(box, o->bounds);
        });
        area = box;
    }
    const Rect content = palette_content_rect(p);
    Rect drawing{};
    bool frame = true;
    if (!(options & kDrawFrameOnly) && rect_intersect(content, area, &drawing)) {
        if (!draw_objects(p, area, drawing)) {
            draw_halves(p, area, depth);
            // The halves have painted their own parts of the frame already.
            frame = false;
        }
    }
    if (frame) {
        set_port(p->window);
        draw_frame(p, area, content);
    }
    set_port(p->window);
    if (saved) {
        set_clip(saved);
        dispose_region(saved);
    }
    pen_normal();
}

} // namespace

Rect palette_content_rect(const palette_record* p) {
    Rect r = window_bounds(p);
    if (p->flags & kPaletteCards) {
        // With scroll bars of 17 pixels, a window 200 wide and 300 high has its content from 1 to
        // 182 across and from 1 to 299 down, or down to 283 with a card open.
        r.top = int16_t(r.top + 1);
        r.left = int16_t(r.left + 1);
        r.right = int16_t(r.right - scroll_bar_width() - 1);
        r.bottom = int16_t(r.bottom - (p->flags & kPaletteCardOpen ? scroll_bar_height() : 1));
    }
    return r;
}

void draw_palette_rect(palette_record* palette, const Rect* area, int32_t options) {
    draw_rect(palette, area, options, 0);
}

void fill_palette_background(pixel_handle buffer, int16_t row, int16_t column) {
    Rect tile{}, out{};
    if (!palette_background_tile || !buffer || !pixel_block_bounds(buffer, &out)) return;
    const int32_t size = get_handle_size(palette_background_tile);
    if (size < kBlockHeader) return;
    std::memcpy(&tile, *palette_background_tile, sizeof tile);
    const int32_t th = tile.bottom - tile.top, tw = tile.right - tile.left;
    // The tile must really hold the pixels its header promises, one byte each when grey and four
    // otherwise. The 64-bit product keeps a large tile from overflowing this test.
    if (th <= 0 || tw <= 0 || size < kBlockHeader + int64_t(th) * tw * (palette_tile_is_grey ? 1 : 4)) return;
    const uint8_t* tbytes = reinterpret_cast<const uint8_t*>(*palette_background_tile) + kBlockHeader;
    uint32_t* px = block_pixels(buffer);
    const int32_t h = out.bottom - out.top, w = out.right - out.left;
    for (int32_t y = 0; y < h; ++y) {
        // A remainder takes the sign of the dividend, so a negative one gets a tile height added:
        // with an offset of 5 and a tile of 16 rows, row 0 takes tile row 11.
        int32_t ty = (y + row - palette_tile_offset) % th;
        if (ty < 0) ty += th;
        for (int32_t x = 0; x < w; ++x) {
            int32_t tx = (x + column) % tw;
            if (tx < 0) tx += tw;
            uint32_t rgb = 0;
            if (palette_tile_is_grey) {
                const uint32_t v = tbytes[ty * tw + tx];
                rgb = v << 16 | v << 8 | v;
            } else {
                uint32_t t = 0;
                std::memcpy(&t, tbytes + 4 * (ty * tw + tx), 4);
                rgb = t & 0xFFFFFF;
            }
            uint32_t& d = px[y * w + x];
            // Keeps the pixel's top byte and replaces just the colour.
            d = (d & 0xFF000000u) | rgb;
        }
    }
}

bool fill_rect_in_offscreen(pixel_handle buffer, const Rect& offscreen_area, const Rect& r, uint32_t value) {
    Rect overlap{};
    if (!rect_intersect(offscreen_area, r, &overlap)) return false;
    // From window to block coordinates: with the area's left at 40, a left edge of 50 becomes
    // column 10.
    fill_pixel_handle_rect(buffer, rect_offset(overlap, -offscreen_area.left, -offscreen_area.top), value);
    return true;
}

void draw_arrow_triangle(const Rect& r, int16_t direction) {
    switch (direction) {
    case 1:
    case 2: {
        int16_t x = direction == 1 ? int16_t(r.right - 1) : r.left;
        const int16_t step = direction == 1 ? -1 : 1;
        // The base has the full height, and each further column loses a row at both ends. Rows 0
        // to 8 give five columns, the last a single point, so the height alone decides how far the
        // tip reaches.
        for (int16_t top = r.top, bottom = r.bottom; top <= bottom; ++top, --bottom, x = int16_t(x + step)) {
            move_to(x, top);
            line_to(x, bottom);
        }
        break;
    }
    case 3:
    case 4: {
        int16_t y = direction == 3 ? int16_t(r.bottom - 1) : r.top;
        const int16_t step = direction == 3 ? -1 : 1;
        for (int16_t left = r.left, right = r.right; left <= right; ++left, --right, y = int16_t(y + step)) {
            move_to(left, y);
            line_to(right, y);
        }
        break;
    }
    default:
        break;
    }
}

int32_t palette_moving_proc(int32_t* proposed, int32_t mouse_h, int32_t mouse_v, bool reset) {
    // Kept between the calls of one move. Both at -1 mean that no grab point is taken yet, so a
    // reset has to come between two moves.
    static int32_t grab_h = -1, grab_v = -1;
    if (reset) {
        grab_h = grab_v = -1;
        return -1;
    }
    if (!proposed) return 0;
    if (grab_h == -1 && grab_v == -1) {
        // A rectangle with its left at 100 grabbed at 130 keeps 30; a mouse at 150 then puts the
        // left at 120.
        grab_h = mouse_h - proposed[0];
        grab_v = mouse_v - proposed[1];
    }
    const int32_t width = proposed[2] - proposed[0], height = proposed[3] - proposed[1];
    const int32_t left = mouse_h - grab_h, top = mouse_v - grab_v;
    // The proposed values run left, top, right, bottom, while a Rect runs top, left, bottom,
    // right.
    Rect r{int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width)};
    // Without a snapped result the proposed rectangle stays as it came.
    if (!snap_palette_rect(&r)) return 0;
    proposed[0] = r.left;
    proposed[1] = r.top;
    proposed[2] = r.right;
    proposed[3] = r.bottom;
    return r.left;
}

int16_t map_menu_id(int16_t number) {
    if (number == 149) return current_dynamic_menu;
    static constexpr int16_t kTable[][2] = {
        {132, 179}, {212, 169}, {149, 185}, {540, 23},  {542, 542}, {211, 168}, {701, 701}, {143, 182},
        {26, 16},   {100, 37},  {102, 38},  {214, 39},  {215, 40},  {216, 41},  {217, 42},  {7, 7},
        {218, 43},  {219, 44},  {220, 45},  {221, 46},  {222, 47},  {223, 48},  {224, 49},  {225, 50},
        {526, 526}, {160, 187}, {210, 167}, {209, 166}, {299, 171}, {300, 172}, {532, 532}, {533, 51}};
    for (const auto& row : kTable)
        if (row[0] == number) return row[1];
    // A number without a row in the table is returned unchanged.
    return number;
}
