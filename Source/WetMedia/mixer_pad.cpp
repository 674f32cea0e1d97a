/*
 * Runs the mixer pad: one shared bitmap that is painted with tools, then zoomed, panned and
 * composited over a background into a palette element's picture. A click goes to the current tool,
 * and painting tools receive samples converted from view to pad coordinates. Drawing happens only
 * while needs_redraw is set, and covers either the whole view or just the spans recorded in the
 * dirty rows. The bitmap is allocated on first use through mixer_pad_ready. Drawing and
 * view_to_pad_in must use the same scale and pan arithmetic, or paint would land beside the
 * pointer.
 */
#include "WetMedia/mixer_pad.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Base/user_abort.h"
#include "Controls/alpha_blit.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DrawKit/pixmap.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "WetMedia/mixer_pickup.h"

// Construction only sets the brush sizes; pixels and dirty rows stay unallocated until
// mixer_pad_ready is first called.
mixer_pad g_mixer_pad;

namespace {

mixer_rect_redraw_proc g_mixer_rect_redraw = nullptr;

// Takes the pad as a parameter because the constructor calls it on the object still being built.
void set_mixer_tools_brush_size_of(mixer_pad& pad, float size) {
    pad.oil_paint_tool.SetBrushSize(size);
    pad.smear_tool.SetBrushSize(size);
}

// Sets a flag for the length of a scope and clears it on every way out.
struct mixer_flag_scope {
    uint8_t& flag;
    explicit mixer_flag_scope(uint8_t& f) : flag(f) { flag = 1; }
    // The flag goes to 0, not to its earlier value, so scopes on the same flag must not be nested:
    // the inner one would end the outer one's effect.
    ~mixer_flag_scope() { flag = 0; }
    mixer_flag_scope(const mixer_flag_scope&) = delete;
    mixer_flag_scope& operator=(const mixer_flag_scope&) = delete;
};

// Halves away from zero, as the view's rounding needs; large values are held so that the conversion
// stays defined (the dirty rows' "none" ends are the largest 32-bit values).
int32_t pad_nearest(double v) {
    return int32_t(std::clamp(std::round(v), -1.0e9, 1.0e9));
}
// Truncates toward zero, so -0.5 becomes 0 rather than -1.
int32_t pad_trunc(double v) {
    return int32_t(std::clamp(std::trunc(v), -1.0e9, 1.0e9));
}

bool ctrl_key_down() {
    // The high bit of GetAsyncKeyState tells whether the key is down at this moment.
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
}

void request_pad_redraw() {
    // Set before the element is asked to redraw, since draw_mixer_pad_into returns at once while
    // it is 0.
    g_mixer_pad.needs_redraw = 1;
    redraw_element(kElementMixerPaletteUpdate, true);
}

CColorMixToolBase* painting_tool(int32_t kind) {
    if (kind == mixer_tool_oil) return &g_mixer_pad.oil_paint_tool;
    if (kind == mixer_tool_smear) return &g_mixer_pad.smear_tool;
    return nullptr;
}

// The press of a painting tool: the catch-up from where the tool last was, then the stroke until the
// button goes up.
int16_t follow_painting_press(palette_obj* element, CColorMixToolBase& tool, int32_t h, int32_t v) {
    // While this is set, whole-view redraws are skipped and only those with an update rectangle
    // draw.
    mixer_flag_scope active(g_mixer_pad.stroke_active);
    const mixer_view_target target = mixer_view_of(element);
    // h and v count from the element's corner, but view_to_pad subtracts that corner again, so it
    // is added first.
    mixer_point press{float(h + target.bounds.left), float(v + target.bounds.top)};
    view_to_pad(element, press);
    if (int16_t e = catch_up_mixer_tool(tool, press)) return e;

    mixer_point sample{};
    read_next_mixer_point(element, &sample);
    view_to_pad(element, sample);
    if (int16_t e = tool.BeginStroke(element, g_mixer_pad, sample)) return e;
    mixer_point kept = sample;
    // A mouse sample carries no pressure or axes: the last tablet values stay.
    auto restore_axes = [&kept](mixer_point& p, bool is_mouse) {
        if (!is_mouse) return;
        p.pressure = kept.pressure;
        p.axis1 = kept.axis1;
        p.axis2 = kept.axis2;
    };
    for (;;) {
        mixer_point next{};
        // The read is an argument, so it has filled next before restore_axes looks at it.
        restore_axes(next, read_next_mixer_point(element, &next) != 0);
        view_to_pad(element, next);
        if (int16_t e = tool.ContinueStroke(element, g_mixer_pad, next)) return e;
        // Only pressure and axes are taken from kept later, so it does not matter that its
        // position is already in pad coordinates.
        kept = next;
        Point at{};
        int16_t change = 0;
        wait_mouse_change_timed(nullptr, 0, 1, &at, nullptr, &change);
        if (change == 2) break;
    }
    mixer_point end{};
    restore_axes(end, read_first_mixer_point(element, &end) != 0);
    view_to_pad(element, end);
    return tool.EndStroke(element, g_mixer_pad, end);
}

} // namespace

// Feeds the tool the last stretch of the way from its previous point to the press, at most 5 pad
// pixels long, ending exactly on the press. From (0,0) to (30,40) the distance is 50, so n is 5
// and the step (3,4), and six points run from (27,36) to (30,40). With a distance of 3, four
// points cover the whole way from the old point. Below 1 only the press is added.
int16_t catch_up_mixer_tool(CColorMixToolBase& tool, const mixer_point& press) {
    const mixer_point last = tool.last_point;
    const float dx = press.x - last.x, dy = press.y - last.y;
    const int32_t d = int32_t(std::sqrt(dx * dx + dy * dy));
    const int32_t n = d > 5 ? 5 : d;
    const float step_x = d > 5 ? dx * 5.0f / float(d) : dx;
    const float step_y = d > 5 ? dy * 5.0f / float(d) : dy;
    if (n == 0) {
        if (int16_t e = tool.AddControlPoint(g_mixer_pad, press)) return e;
    } else {
        for (int32_t i = 0; i <= n; ++i) {
            mixer_point p = press;
            p.x = press.x - step_x * float(n - i) / float(n);
            p.y = press.y - step_y * float(n - i) / float(n);
            if (int16_t e = tool.AddControlPoint(g_mixer_pad, p)) return e;
        }
    }
    return mixer_ok;
}

int16_t mixer_pan_drag(palette_obj* element, int32_t, int32_t) {
    if (!mixer_pad_ready()) return mixer_ok;
    {
        mixer_flag_scope fast(g_mixer_pad.fast_draw);
        const mixer_view_target target = mixer_view_of(element);
        const float s = g_mixer_pad.scale;
        // The number of pad columns that do not fit in the view; pan 0 to 1 spans this range. At
        // scale 2 a view 200 pixels wide shows 100 pad columns.
        const float range_x = float(kMixerPadSize) - float(target.columns) / s;
        const float range_y = float(kMixerPadSize) - float(target.rows) / s;
        mixer_point previous{};
        // These samples stay in view coordinates: converting them would mix in the pan that the
        // loop is changing.
        read_first_mixer_point(element, &previous);
        for (;;) {
            mixer_point now = previous;
            read_next_mixer_point(element, &now);
            event_record dropped{};
            while (get_next_event(0x38, &dropped)) {
            }
            // A view that shows the whole pad along an axis has nothing to scroll along it.
            if (range_x != 0.0f)
                g_mixer_pad.pan_x =
                    std::clamp(g_mixer_pad.pan_x + (previous.x - now.x) / s / range_x, 0.0f, 1.0f);
            if (range_y != 0.0f)
                g_mixer_pad.pan_y =
                    std::clamp(g_mixer_pad.pan_y + (previous.y - now.y) / s / range_y, 0.0f, 1.0f);
            previous = now;
            request_pad_redraw();
            Point at{};
            int16_t change = 0;
            wait_mouse_change_timed(nullptr, 0, 1, &at, nullptr, &change);
            if (change == 2) break;
        }
    }
    // By now fast_draw is cleared, so this last redraw averages again at scales below 1, where the
    // ones during the drag took single pixels.
    request_pad_redraw();
    return mixer_ok;
}

mixer_pad::mixer_pad() {
    set_mixer_tools_brush_size_of(*this, 24.0f);
}

// The pad owns the bitmap and both row arrays; get_mixer_pixmap only lends the bitmap out.
mixer_pad::~mixer_pad() {
    delete[] dirty_left;
    delete[] dirty_right;
    delete pixmap;
}

// Checks nothing: the bitmap must exist and both indexes must lie inside it. The method is const,
// yet the pixel can be written.
uint32_t& mixer_pad::at(int32_t row, int32_t column) const {
    return reinterpret_cast<uint32_t*>(pixmap->Row(row))[column];
}

// The target's pixels stay null when there is no usable picture, which the drawing code tests.
mixer_view_target mixer_view_of(const palette_obj* element) {
    mixer_view_target t;
    if (!element) return t;
    t.bounds = element_widget_bounds(element);
    Handle picture = element_widget_picture(element);
    Rect r{};
    if (!picture || !*picture || !pixel_block_bounds(picture, &r)) return t;
    t.rows = r.bottom - r.top;
    t.columns = r.right - r.left;
    if (t.rows <= 0 || t.columns <= 0) return t;
    // The pixels follow the Rect at the start of the block and are addressed as packed rows of
    // columns values. The pointer leads into a handle's block, which may move, so get a new target
    // rather than keep one.
    t.pixels = reinterpret_cast<uint32_t*>(*picture + sizeof(Rect));
    return t;
}

void set_mixer_rect_redraw(mixer_rect_redraw_proc proc) {
    g_mixer_rect_redraw = proc;
}

// The old bitmap is deleted before the new one is requested, so its contents are lost even when
// this fails. If only the row arrays fail, the bitmap stays without them and drawing is refused.
int16_t alloc_mixer_pixels(int32_t w, int32_t h) {
    mixer_pad& pad = g_mixer_pad;
    pad.width = w;
    pad.height = h;
    delete pad.pixmap;
    pad.pixmap = new (std::nothrow) CPixmap(LongRect{0, 0, w, h}, kPixelDepth32);
    if (!pad.pixmap || !pad.pixmap->data) {
        delete pad.pixmap;
        pad.pixmap = nullptr;
        return mixer_no_memory;
    }
    pad.pixmap->Fill(0);
    delete[] pad.dirty_left;
    delete[] pad.dirty_right;
    pad.dirty_left = new (std::nothrow) int32_t[size_t(h)];
    pad.dirty_right = new (std::nothrow) int32_t[size_t(h)];
    if (!pad.dirty_left || !pad.dirty_right) {
        delete[] pad.dirty_left;
        delete[] pad.dirty_right;
        pad.dirty_left = pad.dirty_right = nullptr;
        return mixer_no_memory;
    }
    // An empty range is written as largest top and bottom -1, so a first change can set both ends
    // by plain minimum and maximum. The rows' left and right ends follow the same rule.
    pad.dirty_top = kMixerNoDirtyLeft;
    pad.dirty_bottom = -1;
    std::fill_n(pad.dirty_left, h, kMixerNoDirtyLeft);
    std::fill_n(pad.dirty_right, h, -1);
    return mixer_ok;
}

int16_t ensure_mixer_pad() {
    if (int16_t e = alloc_mixer_pixels(kMixerPadSize, kMixerPadSize)) return e;
    // Held while the tools are activated, so that a whole-view redraw set off meanwhile draws
    // nothing.
    mixer_flag_scope active(g_mixer_pad.stroke_active);
    if (int16_t e = g_mixer_pad.oil_paint_tool.Activate()) return e;
    if (int16_t e = g_mixer_pad.smear_tool.Activate()) return e;
    return select_mixer_tool(mixer_tool_oil);
}

bool mixer_pad_ready() {
    // A failed set-up leaves initialised at 0, so the next call tries again.
    if (!g_mixer_pad.initialised) g_mixer_pad.initialised = ensure_mixer_pad() == mixer_ok ? 1 : 0;
    return g_mixer_pad.initialised != 0 && g_mixer_pad.pixmap;
}

// A kind outside the range from oil to pan becomes none. Painting tools are activated before the
// element's value is set, and a failure there returns with the element unchanged.
int16_t select_mixer_tool(int32_t kind) {
    g_mixer_pad.tool_kind = kind >= mixer_tool_oil && kind <= mixer_tool_pan ? kind : mixer_tool_none;
    if (CColorMixToolBase* tool = painting_tool(g_mixer_pad.tool_kind))
        if (int16_t e = tool->Activate()) return e;
    set_element_short_value(kElementCurrentMixerTool, int16_t(g_mixer_pad.tool_kind), false);
    return mixer_ok;
}

int16_t set_mixer_tool(int16_t kind) {
    // Forgets the last sample position before the tool changes.
    g_mixer_pad.sample_h = g_mixer_pad.sample_v = kMixerNoSample;
    return select_mixer_tool(kind);
}

int16_t get_mixer_tool_kind() {
    return int16_t(g_mixer_pad.tool_kind);
}

int16_t mixer_tool_cursor() {
    switch (g_mixer_pad.tool_kind) {
    case mixer_tool_oil:
        return 206;
    case mixer_tool_smear:
        return 215;
    case mixer_tool_dropper:
        return 204;
    case mixer_tool_pickup:
        return 255;
    case mixer_tool_zoom:
        return ctrl_key_down() ? 209 : 208;
    case mixer_tool_pan:
        return 205;
    default:
        return 0;
    }
}

void set_mixer_tools_brush_size(float size) {
    set_mixer_tools_brush_size_of(g_mixer_pad, size);
}

void toggle_mixer_tools_option() {
    g_mixer_pad.oil_paint_tool.ToggleOption();
    g_mixer_pad.smear_tool.ToggleOption();
}

int16_t mixer_pad_click(palette_obj* element, int32_t h, int32_t v, uint16_t modifiers) {
    (void)mixer_pad_ready();
    switch (g_mixer_pad.tool_kind) {
    case mixer_tool_dropper:
        return mixer_dropper_drag(element, h, v, modifiers);
    case mixer_tool_pickup:
        return mixer_pickup_drag(element);
    case mixer_tool_zoom:
        if (modifiers & 0x100)
            mixer_zoom_out();
        else
            mixer_zoom_in();
        return mixer_ok;
    case mixer_tool_pan:
        mixer_pan_drag(element, h, v);
        return mixer_ok;
    case mixer_tool_oil:
    case mixer_tool_smear:
        // The pointer is not null here, as painting_tool has an entry for both of these kinds.
        return follow_painting_press(element, *painting_tool(g_mixer_pad.tool_kind), h, v);
    default:
        return mixer_ok;
    }
}

// Blends each channel as b + (((s - b) * a + a) >> 8): s 200 over b 100 at a 128 gives 100 +
// (12928 >> 8) = 150. Full coverage is returned early because the shift is not exact there: black
// over white would come out as 1. A partly covered result keeps the background's top byte.
uint32_t composite_mixer_pixel(uint32_t pixel, uint32_t bg) {
    const int32_t a = int32_t(pixel >> 24);
    if (a == 0) return bg;
    if (a == 255) return pixel;
    uint32_t out = bg & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t s = int32_t(pixel >> shift & 0xFF), b = int32_t(bg >> shift & 0xFF);
        out |= uint32_t((b + (((s - b) * a + a) >> 8)) & 0xFF) << shift;
    }
    return out;
}

// Averages colours weighted by coverage, so empty pixels do not darken the result. Division is by
// reciprocals scaled by 2^24. One opaque pixel with red 255 beside an empty one gives coverage 127
// and red 254, the 1 being lost to truncation. A box without coverage gives 0.
uint32_t average_mixer_box(int32_t r0, int32_t r1, int32_t c0, int32_t c1) {
    uint64_t n = 0, coverage = 0, red = 0, green = 0, blue = 0;
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) {
            const uint32_t p = g_mixer_pad.at(r, c);
            const uint64_t a = p >> 24;
            ++n;
            coverage += a;
            red += (p >> 16 & 0xFF) * a;
            green += (p >> 8 & 0xFF) * a;
            blue += (p & 0xFF) * a;
        }
    if (n == 0) n = 1;
    const uint64_t out_a = (coverage * (0x1000000u / n)) >> 24;
    const uint64_t k = coverage ? 0x1000000u / coverage : 0;
    return uint32_t(out_a << 24 | ((red * k) >> 24 & 0xFF) << 16 | ((green * k) >> 24 & 0xFF) << 8 |
                    ((blue * k) >> 24 & 0xFF));
}

int16_t draw_mixer_pad(palette_obj* element, const LongRect* update) {
    return draw_mixer_pad_into(mixer_view_of(element), element, update);
}

int16_t draw_mixer_pad_into(const mixer_view_target& target, palette_obj* element, const LongRect* update) {
    mixer_pad& pad = g_mixer_pad;
    if (!pad.needs_redraw) return mixer_ok;
    // Cleared before the exits below, so a request that one of them turns away is used up and must
    // be made again.
    pad.needs_redraw = 0;
    if (pad.stroke_active && !update) return mixer_ok;
    if (!target.pixels || !pad.pixmap || !pad.dirty_left) return mixer_nothing_to_draw;
    // A partial redraw with no changed row has nothing to show.
    if (update && pad.dirty_top > pad.dirty_bottom) return mixer_ok;
    const int32_t W = target.columns, H = target.rows;
    const double s = pad.scale;
    // How many view pixels of the scaled pad lie left of the view: none at pan 0, all the hidden
    // ones at pan 1.
    const double offset_x = (kMixerPadSize - W / s) * pad.pan_x * s;
    const double offset_y = (kMixerPadSize - H / s) * pad.pan_y * s;
    const double inv = 1.0 / s;
    const int32_t last = kMixerPadSize - 1;
    auto span_row = [&pad](int32_t r) {
        // Box rows beyond the changed range borrow the nearest changed row's span. The inner
        // minimum keeps the lower limit from exceeding the upper one, which std::clamp requires.
        return std::clamp(r, std::min(pad.dirty_top, pad.dirty_bottom), pad.dirty_bottom);
    };
    int32_t y0 = 0, y1 = pad.height - 1;
    if (update) {
        y0 = pad_trunc(double(pad.dirty_top) * s - offset_y);
        y1 = pad_nearest(double(pad.dirty_bottom) * s + 1 - offset_y);
    }
    y0 = std::clamp(y0, 0, H - 1);
    y1 = std::clamp(y1, 0, H - 1);
    // From scale 1 up, one pad pixel is enough for a view pixel. Below that a view pixel covers
    // several: at 0.5, inv is 2 and pad row 10 is averaged with row 11.
    const bool point_sampling = s >= 1.0 || pad.fast_draw;
    for (int32_t y = y0; y <= y1; ++y) {
        const int32_t pad_row = std::clamp(pad_nearest((y + offset_y) * inv), 0, last);
        uint32_t* out = target.pixels + size_t(y) * size_t(W);
        int32_t x0 = 0, x1 = pad.width - 1;
        int32_t box_end = pad_row;
        if (!point_sampling) box_end = std::min(pad_nearest(pad_row + inv - 1), last);
        if (update) {
            // The ends start reversed so that the first row's span replaces both.
            x0 = 0x7FFFFFFF;
            x1 = -0x7FFFFFFF;
            for (int32_t r = pad_row; r <= box_end; ++r) {
                const int32_t sr = span_row(r);
                x0 = std::min(x0, pad_trunc(double(pad.dirty_left[sr]) * s - offset_x));
                x1 = std::max(x1, pad_nearest(double(pad.dirty_right[sr]) * s + 1 - offset_x));
            }
        }
        x0 = std::clamp(x0, 0, W - 1);
        x1 = std::clamp(x1, 0, W - 1);
        for (int32_t x = x0; x <= x1; ++x) {
            uint32_t source;
            if (point_sampling) {
                source = pad.at(pad_row, std::clamp(pad_nearest((x + offset_x) * inv), 0, last));
            } else {
                const int32_t c0 = std::clamp(pad_trunc((x + offset_x) * inv), 0, last);
                const int32_t c1 = std::min(pad_trunc(c0 + inv - 1), last);
                source = average_mixer_box(pad_row, box_end, c0, c1);
            }
            const uint32_t shown = composite_mixer_pixel(source, pad.background);
            // The top byte keeps the bits already in the picture and gains those clear in shown: a
            // shown top byte of 0xFF leaves it alone, and 0 turns it into 255.
            out[x] = ((out[x] | ~shown) & 0xFF000000u) | (shown & 0x00FFFFFFu);
        }
    }
    if (update && g_mixer_rect_redraw && element) {
        const Rect& b = target.bounds;
        // Holding each edge inside the element's bounds also makes the narrowing to 16 bits fit.
        auto edge = [](int32_t base, double v, int32_t lo, int32_t hi) {
            return int16_t(std::clamp(base + pad_trunc(v), lo, hi));
        };
        Rect area{};
        area.top = edge(b.top, update->top * s - offset_y, b.top, b.bottom);
        area.left = edge(b.left, update->left * s - offset_x, b.left, b.right);
        // The bottom and right edges start 2 pixels further out, so that truncation does not cut
        // off the last changed row or column.
        area.bottom = edge(b.top + 2, update->bottom * s - offset_y, b.top, b.bottom);
        area.right = edge(b.left + 2, update->right * s - offset_x, b.left, b.right);
        g_mixer_rect_redraw(element, area);
    }
    return mixer_ok;
}

int16_t refresh_mixer_element(palette_obj* element) {
    (void)mixer_pad_ready();
    if (!g_mixer_pad.pixmap) return mixer_ok;
    return draw_mixer_pad(element, nullptr);
}

mixer_point& view_to_pad(const palette_obj* element, mixer_point& point) {
    if (!element) return point;
    return view_to_pad_in(mixer_view_of(element), point);
}

mixer_point& view_to_pad_in(const mixer_view_target& t, mixer_point& point) {
    const float s = g_mixer_pad.scale;
    // At scale 2 and pan 0, with the element's left edge at 10, a view x of 30 becomes pad x (30 -
    // 10) / 2 = 10. The point is changed in place.
    point.x = (point.x - float(t.bounds.left)) / s +
              (float(kMixerPadSize) - float(t.columns) / s) * g_mixer_pad.pan_x;
    point.y =
        (point.y - float(t.bounds.top)) / s + (float(kMixerPadSize) - float(t.rows) / s) * g_mixer_pad.pan_y;
    return point;
}

// Resets only the rows inside the recorded range, so whoever marks a row must widen the range to
// include it, or its span would stay behind.
void clear_mixer_dirty() {
    mixer_pad& pad = g_mixer_pad;
    if (pad.dirty_left && pad.dirty_top <= pad.dirty_bottom) {
        const int32_t top = std::max(pad.dirty_top, 0), bottom = std::min(pad.dirty_bottom, pad.height - 1);
        for (int32_t r = top; r <= bottom; ++r) {
            pad.dirty_left[r] = kMixerNoDirtyLeft;
            pad.dirty_right[r] = -1;
        }
    }
    pad.dirty_top = kMixerNoDirtyLeft;
    pad.dirty_bottom = -1;
}

int16_t erase_mixer_pixels() {
    (void)mixer_pad_ready();
    if (g_mixer_pad.pixmap) g_mixer_pad.pixmap->Fill(0);
    return mixer_ok;
}

// Resets the zoom but keeps pan and background. With redraw 0 the request stays noted in
// needs_redraw for the next draw.
void clear_mixer_pad(uint8_t redraw) {
    erase_mixer_pixels();
    g_mixer_pad.scale = 1.0f;
    g_mixer_pad.sample_h = g_mixer_pad.sample_v = kMixerNoSample;
    g_mixer_pad.needs_redraw = 1;
    if (redraw) redraw_element(kElementMixerPaletteUpdate, true);
}

void mixer_zoom_in() {
    // Doubling from 1 goes 2, 4, 8 and stops there, as 8 is not below 7.
    if (g_mixer_pad.scale < 7.0f) g_mixer_pad.scale *= 2.0f;
    request_pad_redraw();
}

void mixer_zoom_out() {
    // Halving from 1 goes 0.5, 0.25 and stops there, as 0.25 is not above 0.26.
    if (g_mixer_pad.scale > 0.26f) g_mixer_pad.scale *= 0.5f;
    request_pad_redraw();
}

void mixer_actual_size() {
    g_mixer_pad.scale = 1.0f;
    request_pad_redraw();
}

// Stores the values as given. The scale must be finite and above 0, since drawing and
// view_to_pad_in divide by it; read_mixer_bytes makes sure of that before calling.
void set_mixer_view(float scale, float pan_x, float pan_y, uint32_t background, uint8_t redraw) {
    g_mixer_pad.scale = scale;
    g_mixer_pad.pan_x = pan_x;
    g_mixer_pad.pan_y = pan_y;
    g_mixer_pad.background = background;
    g_mixer_pad.needs_redraw = 1;
    if (redraw) redraw_element(kElementMixerPaletteUpdate, true);
}

void set_mixer_background(uint32_t colour) {
    g_mixer_pad.background = colour;
    request_pad_redraw();
}

uint32_t get_mixer_background() {
    return g_mixer_pad.background;
}
float get_mixer_scale() {
    return g_mixer_pad.scale;
}
CPixmap* get_mixer_pixmap() {
    return g_mixer_pad.pixmap;
}
float* get_mixer_pan(float out[2]) {
    out[0] = g_mixer_pad.pan_x;
    out[1] = g_mixer_pad.pan_y;
    return out;
}
