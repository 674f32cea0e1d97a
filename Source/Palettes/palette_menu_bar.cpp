/*
 * Draws a strip of menu titles in a palette and, on a click, opens the pressed title's menu and
 * lets the mouse glide on to its neighbours. Titles stand in slots of equal width, each shifted by
 * a number kept as the name of its menu's resource; drawing, hit testing and tracking share this
 * arithmetic and must stay in step. While a menu is open, a hook watches a region held in one
 * global state, and the click loop reads there whether and where the mouse left. A chosen item is
 * either run or recorded.
 */
#include "Palettes/palette_menu_bar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AppShell/menu_choice.h"
#include "Base/app_globals.h"
#include "Controls/dialog_numbers.h"
#include "Controls/monitor_manager.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_text.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/picked_menu_item.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

constexpr uint32_t kMenuResource = 0x4D454E55; // 'MENU'

// GetSysColor answers 0x00BBGGRR, so red and blue change places to give 0x00RRGGBB: 0x332211
// becomes 0x112233.
uint32_t system_rgb(int index) {
    const uint32_t bgr = GetSysColor(index);
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

bool menu_resource_exists(int16_t id) {
    Handle h = get_resource(kMenuResource, id);
    if (!h) return false;
    release_resource(h);
    return true;
}

// A title counts only when its menu is in the menu list and its 'MENU' resource, whose name
// carries the title's shift, can be found.
bool title_usable(int16_t id) {
    return get_menu_by_id(id) != nullptr && menu_resource_exists(id);
}

// The tracking hook's state: the region the mouse may wander in, and where it left it.
struct switch_state {
    // Null outside tracking, which makes the hook answer false.
    RgnHandle stay = nullptr;
    bool left = false;
    Point where{};
} g_switch;

// Answers true once the mouse is outside the region, leaving the global point for click to compare
// after tracking ends.
bool menu_bar_switch_hook(Point global) {
    if (!g_switch.stay || is_point_in_region(global, g_switch.stay)) return false;
    g_switch.where = global;
    g_switch.left = true;
    return true;
}

// The desktop in the window's own coordinates: with the port's origin at 100, a desktop left of 0
// becomes -100.
Rect desktop_in(WindowPtr w) {
    Rect d = desktop_bounds;
    const Point o = port_global_origin(w);
    return Rect{int16_t(d.top - o.v), int16_t(d.left - o.h), int16_t(d.bottom - o.v), int16_t(d.right - o.h)};
}

} // namespace

menu_bar_object::menu_bar_object(record_cursor* cursor) : palette_obj(cursor, PaletteObjKind(kMenuBarKind)) {
    // With too few bytes left, nothing is read and the cursor stays put. The offsets here must
    // match those of write_definition.
    if (cursor && cursor->left() >= kMenuBarPart) {
        const class_part_reader in{cursor->at};
        title_margin = in.i16(0);
        slot_width = uint16_t(in.i16(2));
        menu_count = in.i16(4);
        for (int i = 0; i < kMenuBarTitles; ++i)
            menu_ids[i] = in.i16(6 + 2 * i);
        reserved_color = uint32_t(in.i32(16));
        reserved_long = uint32_t(in.i32(20));
        reserved_a = in.i16(24);
        label_size = in.i16(26);
        cursor->at += kMenuBarPart;
    }
    flags |= kObjTakesClicks;
}

menu_bar_object::menu_bar_object(int16_t id_, uint32_t flags_, palette_record* palette_,
                                 palette_state* state_, const Rect* r, ConstStringPtr name_, int16_t menu_id)
    : palette_obj(id_, PaletteObjKind(kMenuBarKind), flags_ | kObjTakesClicks, palette_, state_, r, name_) {
    if (state_) state_id = state_->state_id;
    menu_count = 1;
    menu_ids[0] = menu_id;
    // The single title's slot fills the palette's width, or 60 pixels without a palette.
    slot_width = uint16_t(palette_ ? palette_->width : 60);
}

void menu_bar_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kMenuBarPart) return;
    // Clears the whole part first, so that bytes no field covers are written as zero.
    std::memset(cursor->at, 0, kMenuBarPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, title_margin);
    out.i16(2, int16_t(slot_width));
    out.i16(4, menu_count);
    for (int i = 0; i < kMenuBarTitles; ++i)
        out.i16(6 + 2 * i, menu_ids[i]);
    out.i32(16, int32_t(reserved_color));
    out.i32(20, int32_t(reserved_long));
    out.i16(24, reserved_a);
    out.i16(26, label_size);
    cursor->at += kMenuBarPart;
}

// With the bar's left at 10, a margin of 5 and slots of 60, slot 2 begins at 10 + 5 + 120 = 135.
// The title's own shift is not included.
int16_t menu_bar_object::slot_left(int i) const {
    return int16_t(extent.left + title_margin + i * int(slot_width));
}

int16_t menu_bar_object::title_offset(int16_t menu_id) {
    Handle h = get_resource(kMenuResource, menu_id);
    if (!h) return 0;
    int16_t id = 0;
    ResType type = 0;
    Str255 name{};
    get_resource_info(h, &id, &type, name);
    release_resource(h);
    if (name[0] == 0) return 0;
    // The limits are those of int16_t and the finite test comes before the cast, which could not
    // hold other values. The fraction is dropped toward zero: -6.8 gives -6.
    double value = 0;
    // A name that is not a number shifts nothing, quietly.
    if (!parse_real_text(name, &value, -32768.0, 32767.0, false) || !std::isfinite(value)) return 0;
    return int16_t(std::trunc(value));
}

// Searches from the end, so the answer is the last listed menu's position plus one and may span
// gaps: menus in slots 0 and 2 give 3. Callers therefore still test the title they land on.
int menu_bar_object::usable_titles() const {
    for (int k = kMenuBarTitles; k >= 1; --k)
        if (get_menu_by_id(menu_ids[k - 1])) return k;
    return 0;
}

// The title under a horizontal position in window coordinates, or -1 when there is none; the
// zero-width test also guards the division below.
int menu_bar_object::title_at(int16_t h) const {
    const int n = usable_titles();
    if (n == 0 || slot_width == 0) return -1;
    // The first guess measures from the bar's own left edge.
    int i = (h - extent.left - title_margin) / int(slot_width);
    // A press beyond either end goes to the nearest end title.
    i = std::clamp(i, 0, n - 1);
    if (title_usable(menu_ids[i]) && (i == n - 1 || menu_resource_exists(menu_ids[i + 1]))) {
        const int16_t off = title_offset(menu_ids[i]);
        const int16_t off_next = i < n - 1 ? title_offset(menu_ids[i + 1]) : off;
        const int x = slot_left(i);
        // Shifts move the borders between titles, so the guess may be one off. With slots of 60
        // starting at 100 and shifts of -6 and 0, title 0 spans 90 up to 155; a press at 157 is
        // first guessed as title 0, then moved to title 1.
        const int L = x + std::min<int>(off, 0) - 4;
        const int R = x + std::min<int>(off, 0) + slot_width - 1 + std::min(off_next - off, 0) + 2;
        if (h < L && i > 0)
            --i;
        else if (h >= R && i < n - 1)
            ++i;
    }
    return i;
}

// Draws in the offscreen phase only. The area is the part of the window that the buffer holds, so
// rectangles are moved by its top left before filling.
bool menu_bar_object::draw(void* target, const Rect& area, int16_t phase) {
    if (phase != kPhaseOffscreen || !target) return false;
    Rect meet{};
    if (!rect_intersect(extent, area, &meet)) return false;
    auto buffer = static_cast<pixel_handle>(target);
    const Rect offscreen{0, 0, int16_t(area.bottom - area.top), int16_t(area.right - area.left)};
    auto local = [&](const Rect& r) {
        return Rect{int16_t(r.top - area.top), int16_t(r.left - area.left), int16_t(r.bottom - area.top),
                    int16_t(r.right - area.left)};
    };
    const uint32_t text = system_rgb(COLOR_MENUTEXT);
    fill_rect_in_offscreen(buffer, offscreen, local(extent), system_rgb(COLOR_MENU));
    fill_rect_in_offscreen(buffer, offscreen,
                           local(Rect{int16_t(extent.bottom - 1), extent.left, extent.bottom, extent.right}),
                           text);
    for (int i = 0; i < std::min<int>(menu_count, kMenuBarTitles); ++i) {
        MenuHandle menu = get_menu_by_id(menu_ids[i]);
        // A missing menu leaves its slot blank; later titles keep their places, as slots go by
        // index.
        if (!menu || !menu_resource_exists(menu_ids[i])) continue;
        Str255 title{};
        get_menu_title(menu, title);
        draw_text_into_pixels(buffer, area, title, int16_t(slot_left(i) + title_offset(menu_ids[i])),
                              int16_t(extent.bottom - 4), text);
    }
    return true;
}

// False means the click was not used: no window or no titles. After that the answer is true, even
// when nothing is chosen.
bool menu_bar_object::click(const event_record& event) {
    if (!palette || !palette->window) return false;
    WindowPtr w = palette->window;
    saved_port keep;
    set_port(w);
    {
        // The bar is drawn whole before a title is inverted.
        RgnHandle pending = new_region();
        // Inverting flips the pixels already on screen, so a pending update must be drawn before
        // it.
        if (pending) {
            get_window_update_region(w, pending);
            if (!is_empty_region(pending)) draw_palette_rect(palette, nullptr, 0);
            dispose_region(pending);
        }
    }
    const int n = usable_titles();
    if (n == 0) return false;
    clear_palette_focus();
    Point press = event.where;
    global_to_local(&press);
    int i = title_at(press.h);
    RgnHandle stay = new_region(), part = new_region();
    if (!stay || !part) {
        dispose_region(stay);
        dispose_region(part);
        return true;
    }
    const Rect desk = desktop_in(w);
    const Point origin = port_global_origin(w);
    // The tracking hook receives global points, so its regions are built in screen coordinates.
    auto to_screen = [&](const Rect& r) {
        return Rect{int16_t(r.top + origin.v), int16_t(r.left + origin.h), int16_t(r.bottom + origin.v),
                    int16_t(r.right + origin.h)};
    };
    // The position that tells left from right when the mouse leaves the open title.
    int16_t ref_h = press.h;
    Rect lit{};
    bool inverted = false;
    // Each pass lights one title and tracks its menu; only a move to a neighbour goes round again.
    for (;;) {
        if (i < 0 || i >= n) break;
        set_port(w);
        MenuHandle menu = get_menu_by_id(menu_ids[i]);
        if (!menu || !menu_resource_exists(menu_ids[i])) break;
        if (i < n - 1 && !menu_resource_exists(menu_ids[i + 1])) break;
        Str255 title{};
        get_menu_title(menu, title);
        const int16_t off = title_offset(menu_ids[i]);
        const int16_t off_next = i < n - 1 ? title_offset(menu_ids[i + 1]) : off;
        int16_t width = palette_text_width(title);
        // Limits the lit box to its slot: with slots of 60 the text is cut to 58, so the box ends
        // by x + off + 60. The last title has no neighbour to run into.
        if (i != menu_count - 1 && width >= int(slot_width) - 2) {
            fit_text_with_ellipsis(title, int16_t(slot_width - 2), 256);
            width = palette_text_width(title);
        }
        const int x = slot_left(i);
        // Two pixels wider than the text on both sides; the bar's bottom line stays unlit.
        lit =
            Rect{extent.top, int16_t(x + off - 2), int16_t(extent.bottom - 1), int16_t(x + off + width + 2)};
        invert_rect(&lit);
        inverted = true;
        // The same borders as in title_at, except that the end titles reach the desktop's edges,
        // so moving out past them does not count as leaving.
        const int16_t L = int16_t(i == 0 ? desk.left : x + std::min<int>(off, 0) - 4);
        const int16_t R = int16_t(i == n - 1 ? desk.right
                                             : x + std::min<int>(off, 0) + slot_width - 1 +
                                                   std::min(off_next - off, 0) + 2);
        // The mouse may stay in the title's own column, down to just past the bar, or anywhere
        // below the bar where the menu opens. Only a sideways move at bar height or above leaves
        // the region.
        const Rect column{int16_t(std::min(desk.top - 5, 0)), L, int16_t(extent.bottom + 1), R};
        const Rect below{extent.bottom, desk.left, desk.bottom, desk.right};
        const Rect c = to_screen(column), b = to_screen(below);
        rect_region(stay, &c);
        rect_region(part, &b);
        union_region(stay, part, stay);
        g_switch.stay = stay;
        // Reset on each pass; a leftover true from the last switch would make a plain choice look
        // like another switch.
        g_switch.left = false;
        set_popup_mouse_hook(menu_bar_switch_hook);
        // The menu and the submenus its items open show in the application font at the palette size.
        set_menu_font(menu, application_font, int16_t(kPaletteTextSize >> 16));
        for (int16_t item = 1; item <= count_menu_items(menu); ++item)
            if (MenuHandle sub = get_menu_item_submenu(menu, item))
                set_menu_font(sub, application_font, int16_t(kPaletteTextSize >> 16));
        const Point at{int16_t(extent.bottom + origin.v), int16_t(x + off - 2 + origin.h)};
        const int32_t choice = track_popup_menu(menu, at.v, int16_t(at.h + 1), 1);
        // The hook and its region pointer are cleared before the region is rebuilt or disposed of.
        set_popup_mouse_hook(nullptr);
        g_switch.stay = nullptr;
        if (g_switch.left) {
            const int16_t h = int16_t(g_switch.where.h - origin.h);
            const int next = h < ref_h ? i - 1 : i + 1;
            if (next < 0 || next >= n || !get_menu_by_id(menu_ids[next])) break;
            // The next comparison starts from the new slot's middle, kept within the bar: a slot
            // at 100, 60 wide, gives 130, so leaving at 95 goes left and at 170 right.
            ref_h =
                int16_t(std::clamp(slot_left(next) + int(slot_width) / 2, extent.left - 1, extent.right - 2));
            set_port(w);
            // A second inversion restores the old title's pixels.
            invert_rect(&lit);
            inverted = false;
            i = next;
            continue;
        }
        // The high word is the menu and the low word the item; a low word of zero means no choice.
        // In capture mode the item is recorded instead of run.
        if (choice & 0xFFFF) {
            if (g_app.menu_capture_mode)
                record_picked_menu_item(int16_t(choice >> 16), int16_t(choice & 0xFFFF));
            else
                do_menu_choice(choice, event.modifiers, this);
        }
        break;
    }
    dispose_region(stay);
    dispose_region(part);
    // The title is unlit by a redraw rather than another inversion, since a command may have
    // changed the screen meanwhile; the palette's window is tested again for the same reason.
    if (inverted && palette && palette->window) invalidate_window_rect(palette->window, &lit);
    return true;
}
