/*
 * Shows one page of palette widgets at a time under a row of tabs inside a frame of the lab
 * window. The palette itself is opaque here: it is made, hosted, drawn, clicked and freed through
 * a table of function pointers that must be installed before the object is constructed. Positions
 * arrive in window coordinates and are turned into screen points only for the widgets. Without a
 * palette the object still works as an empty frame that takes presses and draws nothing.
 */
#include "BrushLab/brush_lab_switching_palette.h"

#include <algorithm>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

// Shared by all palettes and read at each call, so replacing the table also redirects the later
// calls, and the freeing, of a palette that already exists. Entries may be null and are tested
// before use.
switching_palette_services g_palette_services;

constexpr uint32_t kTabFace = 0xC8C8C8, kShownTabFace = 0xF0F0F0, kTabEdge = 0x707070;

bool in_frame(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Rectangles that only touch do not meet: an area ending at 228 and a page starting at 228 give an
// empty overlap and false. On false, out is left as it was.
bool rects_meet(const Rect& a, const Rect& b, Rect* out) {
    const Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                 std::min(a.right, b.right)};
    if (r.top >= r.bottom || r.left >= r.right) return false;
    *out = r;
    return true;
}

} // namespace

void set_switching_palette_services(const switching_palette_services& services) {
    g_palette_services = services;
}

const switching_palette_services& switching_palette_services_installed() {
    return g_palette_services;
}

BLSwitchingPalette::BLSwitchingPalette(layer_window* window, const Rect& frame)
    : window_(window), frame_(frame) {
    if (!window_ || !g_palette_services.make_palette) return;
    palette_ = g_palette_services.make_palette();
    if (!palette_) return;
    // The pages lie under the tabs; the palette's own coordinates start at the page's top-left.
    const Rect page = PageRect();
    // For the lab's frame the page starts at 208 + 20 = 228 down and 12 across, which becomes the
    // palette's offset.
    if (g_palette_services.host) g_palette_services.host(palette_, window_, Point{page.top, page.left});
    // Calls the service directly because current_ is already 0, and SwitchTo(0) would refuse it as
    // the page shown.
    if (g_palette_services.show_page && PageCount() > 0) g_palette_services.show_page(palette_, 0);
}

BLSwitchingPalette::~BLSwitchingPalette() {
    if (palette_ && g_palette_services.free_palette) g_palette_services.free_palette(palette_);
}

// Gives 0 without a palette, which also empties the tab loops and makes every tab rectangle empty.
int16_t BLSwitchingPalette::PageCount() const {
    return palette_ && g_palette_services.page_count ? g_palette_services.page_count(palette_) : 0;
}

Rect BLSwitchingPalette::TabRect(int16_t index) const {
    if (index < 0 || index >= PageCount()) return Rect{0, 0, 0, 0};
    const auto left = int16_t(frame_.left + index * kLabPaletteTabWidth);
    // The frame's right edge cuts the last tab that fits. In the lab's frame, tab 3 starts at 12 +
    // 3 * 90 = 282 and ends at 368 instead of 372.
    return Rect{frame_.top, left, int16_t(frame_.top + kLabPaletteTabHeight),
                int16_t(std::min<int>(left + kLabPaletteTabWidth, frame_.right))};
}

Rect BLSwitchingPalette::PageRect() const {
    return Rect{int16_t(frame_.top + kLabPaletteTabHeight), frame_.left, frame_.bottom, frame_.right};
}

bool BLSwitchingPalette::SwitchTo(int16_t index) {
    if (!palette_ || index < 0 || index >= PageCount() || index == current_) return false;
    current_ = index;
    if (g_palette_services.show_page) g_palette_services.show_page(palette_, index);
    // The whole frame is invalidated, since the tab faces change along with the page.
    Invalidate();
    return true;
}

void BLSwitchingPalette::Invalidate() {
    if (window_) invalidate_window_rect(window_, &frame_);
}

void BLSwitchingPalette::DrawTabs() {
    set_text_size(11);
    for (int16_t i = 0; i < PageCount(); ++i) {
        const Rect tab = TabRect(i);
        set_fore_color24(i == current_ ? kShownTabFace : kTabFace);
        paint_rect(&tab);
        set_fore_color24(kTabEdge);
        frame_rect(&tab);
        // Zeroed so that a missing page_name service leaves length 0 and no text is drawn.
        unsigned char name[64] = {};
        if (g_palette_services.page_name) g_palette_services.page_name(palette_, i, name);
        set_fore_color24(0x000000);
        move_to(int16_t(tab.left + 8), int16_t(tab.bottom - 6));
        if (name[0]) draw_string(name);
    }
    // The strip right of the tabs and the line under them close the shown tab onto its page.
    const Rect last = TabRect(int16_t(PageCount() - 1));
    const Rect rest{frame_.top, last.right, int16_t(frame_.top + kLabPaletteTabHeight), frame_.right};
    if (rest.left < rest.right) {
        set_fore_color24(kTabFace);
        paint_rect(&rest);
    }
    const Rect shown = TabRect(current_);
    set_fore_color24(kTabEdge);
    // The line runs along the last row of the tabs on both sides of the shown one. With tab 1
    // shown (102 to 192) in the lab's frame, it goes from 12 to 102 and from 191 to 367.
    move_to(frame_.left, int16_t(frame_.top + kLabPaletteTabHeight - 1));
    line_to(shown.left, int16_t(frame_.top + kLabPaletteTabHeight - 1));
    move_to(int16_t(shown.right - 1), int16_t(frame_.top + kLabPaletteTabHeight - 1));
    line_to(int16_t(frame_.right - 1), int16_t(frame_.top + kLabPaletteTabHeight - 1));
}

void BLSwitchingPalette::Draw(const Rect* area) {
    // Cleared before the early returns, so a drawing that never reaches the page leaves the list
    // empty.
    last_passes_.clear();
    if (!palette_ || !window_) return;
    Rect wanted = frame_;
    if (area && !rects_meet(*area, frame_, &wanted)) return;
    saved_port keep;
    set_port(window_);
    set_clip_rect(&wanted);
    DrawTabs();
    Rect page{};
    if (g_palette_services.draw_pass && rects_meet(wanted, PageRect(), &page)) {
        // The background tile runs on from the page's top, as it would in a window of its own; the
        // palette windows take their own origin back afterwards.
        if (g_palette_services.set_background_origin)
            g_palette_services.set_background_origin(PageRect().top);
        // Each phase builds on the one before, so a failure ends the loop. Port and clip are set
        // anew for every phase, whatever the previous one left behind.
        for (int16_t phase = 1; phase <= 3; ++phase) {
            set_port(window_);
            set_clip_rect(&page);
            if (!g_palette_services.draw_pass(palette_, page, phase)) break;
            last_passes_.push_back(phase);
        }
        // Stands after the loop, so the origin returns to 0 even when a phase fails.
        if (g_palette_services.set_background_origin) g_palette_services.set_background_origin(0);
    }
    set_port(window_);
    Rect port{};
    get_window_port_rect(window_, &port);
    set_clip_rect(&port);
}

// True means the press fell in the frame, not that something reacted: pressing the shown tab, or a
// spot where no widget takes it, also counts as taken.
bool BLSwitchingPalette::Press(event_record* event) {
    if (!event || !in_frame(frame_, event->where)) return false;
    if (!palette_) return true;
    for (int16_t i = 0; i < PageCount(); ++i)
        if (in_frame(TabRect(i), event->where)) {
            (void)SwitchTo(i);
            return true;
        }
    if (!in_frame(PageRect(), event->where) || !g_palette_services.click) return true;
    // The widgets take presses at screen points, as in their own windows.
    event_record global = *event;
    {
        // The conversion works on a copy, so the caller's event keeps its window point, and the
        // port is changed only for this block, not during the click.
        saved_port keep;
        set_port(window_);
        local_to_global(&global.where);
    }
    (void)g_palette_services.click(palette_, global);
    return true;
}

// Only the page area has tooltips; over the tabs the result is null.
layer_window* BLSwitchingPalette::Tooltip(const event_record& event) {
    if (!palette_ || !g_palette_services.tooltip || !in_frame(PageRect(), event.where)) return nullptr;
    event_record global = event;
    {
        saved_port keep;
        set_port(window_);
        local_to_global(&global.where);
    }
    return g_palette_services.tooltip(palette_, global);
}
