/*
 * Works out how small and how large a palette may be, and resizes its window while the mouse drags
 * the grow box. A press is converted to window coordinates and handed to grow_palette, which fixes
 * the limits once and then loops until the button is released. Each step updates the palette
 * record, the window and, where there are cards, their layout before redrawing. The other routines
 * set a size without a drag, or look up palettes and their states.
 */
#include "Palettes/layout_growing.h"

#include <algorithm>

#include "Base/user_abort.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

constexpr int16_t kWidestCardPalette = 270;
constexpr int16_t kWidestGrowth = 16000;
constexpr int16_t kReleased = 2, kMoved = 5;

int16_t scroll_width() {
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    // A metric of 0 means the system call failed, so a width of 15 is used instead.
    return int16_t(w > 0 ? w : 15);
}
int16_t scroll_height() {
    const int h = GetSystemMetrics(SM_CYHSCROLL);
    return int16_t(h > 0 ? h : 15);
}

Rect port_of(const palette_record* p) {
    Rect r{};
    if (p && p->window) get_window_port_rect(p->window, &r);
    return r;
}

// Adds up the height the cards would need to show in full. Cards whose display_state is not 0 take
// no room, and a collapsed one counts for its title bar only.
int16_t cards_height(const palette_record* p) {
    int16_t total = 0;
    for (palette_obj* o : p->objects) {
        if (o->kind != palette_kind_score_card || o->display_state != 0) continue;
        auto* k = static_cast<score_card_object*>(o);
        total = int16_t(total + kCardTitleBar + (k->collapsed ? 0 : k->content_height));
    }
    return total;
}

} // namespace

Rect palette_grow_box(const palette_record* p) {
    const Rect port = port_of(p);
    // The corner square where the two scroll bars would meet: with both metrics 17, a port 200
    // wide and 300 high gives top 283 and left 183.
    return Rect{int16_t(port.bottom - scroll_height()), int16_t(port.right - scroll_width()), port.bottom,
                port.right};
}

Rect palette_minimum_rect(const palette_record* p) {
    if (!p) return Rect{};
    // A card palette that scrolls can be small whatever its cards hold, so its minimum depends
    // only on the system's scroll bar metrics: 17 for both gives 34 high by 219 wide.
    if ((p->flags & kPaletteCards) && (p->flags & kPaletteScrollBar))
        return Rect{0, 0, int16_t(scroll_height() + 17), int16_t(scroll_width() + 202)};
    Rect united{};
    bool any = false;
    for (palette_obj* o : p->objects) {
        if ((p->flags & kPaletteCards) && o->kind == palette_kind_scroll_bar) continue;
        Rect r = o->extent;
        if (o->kind == palette_kind_score_card) r.bottom = int16_t(r.bottom + 200);
        // The first extent is taken as it is, so the zero starting rectangle does not enter the
        // union.
        united = any ? rect_union(united, r) : r;
        any = true;
    }
    if (!(p->flags & kPaletteCards)) {
        united.bottom = int16_t(united.bottom + 12);
        united.right = int16_t(united.right + 12);
    }
    return united;
}

Rect palette_maximum_rect(const palette_record* p) {
    if (!p) return Rect{};
    if (p->flags & kPaletteCards) {
        const Rect content = palette_content_rect(p);
        const int16_t right =
            int16_t(kWidestCardPalette + ((p->flags & kPaletteScrollBar) ? scroll_width() : 0));
        const int16_t full = int16_t(port_of(p).bottom - port_of(p).top);
        // The height may grow until the room below runs out or all cards show in full, whichever
        // comes first. With a window 300 high, 100 of room, 360 of cards and a content area of
        // 280, the limits are 400 and 380, so 380 wins. The line below keeps the result from
        // falling under the present height.
        const int bottom = std::min(full + card_palette_room_below(p),
                                    full + cards_height(p) - (content.bottom - content.top));
        return Rect{0, 0, int16_t(std::max(bottom, int(full))), right};
    }
    return Rect{0, 0, p->full_height, p->width};
}

// Drags the window's size until the button is released and returns the last mouse result, or 0
// without a window. The press must be in the window's own coordinates. With a card, height changes
// go to that card, and the width stays fixed unless card_limits is set; without one, the palette's
// minimum and maximum rectangles apply.
int16_t grow_palette(palette_record* p, Point press, score_card_object* card, bool card_limits) {
    if (!p || !p->window) return 0;
    const Rect port = port_of(p);
    int16_t W = int16_t(port.right - port.left), H = int16_t(port.bottom - port.top);
    int16_t min_w = W, max_w = W, min_h = H, max_h = H;
    if (card) {
        const Rect content = palette_content_rect(p);
        // The window can lose only what the card can lose: 400 high with card content of 250 and a
        // minimum of 100 gives 250.
        min_h = int16_t(H - (card->content_height - card->min_content_height));
        max_h = int16_t(H + std::max<int16_t>(card_palette_room_below(p), 0));
        if (card_limits) {
            // What surrounds the content area keeps its width; only the content shrinks to the
            // narrowest card.
            min_w = int16_t(W - (content.right - content.left) + kCardMinWidth);
            max_w = kWidestGrowth;
        }
    } else {
        const Rect least = palette_minimum_rect(p), most = palette_maximum_rect(p);
        min_w = int16_t(least.right - least.left);
        min_h = int16_t(least.bottom - least.top);
        // Raised to the minimum where needed, because std::clamp requires its lower limit not to
        // exceed its upper one.
        max_w = std::max<int16_t>(int16_t(most.right - most.left), min_w);
        max_h = std::max<int16_t>(int16_t(most.bottom - most.top), min_h);
    }
    Point last = press;
    for (;;) {
        int16_t result = 0;
        Point at{};
        {
            saved_port keep;
            set_port(p->window);
            wait_mouse_change(nullptr, &at, &result);
            get_mouse(&at);
        }
        // Any other result ends the drag at once; sizes already applied stay.
        if (result != kMoved && result != kReleased) return result;
        const int16_t w = int16_t(std::clamp(W + (at.h - last.h), int(min_w), int(max_w)));
        const int16_t h = int16_t(std::clamp(H + (at.v - last.v), int(min_h), int(max_h)));
        if (w != W || h != H) {
            const int16_t dw = int16_t(w - W), dh = int16_t(h - H);
            // Moves the reference point by the change applied, not by the mouse's whole travel, so
            // the edge waits for the pointer after a limit. At width 200 with a maximum of 270, a
            // drag from 190 to 290 applies 70 and puts the reference at 260; moving back to 255
            // then gives 265.
            last = Point{int16_t(last.v + dh), int16_t(last.h + dw)};
            W = w;
            H = h;
            p->width = w;
            p->full_height = h;
            size_window(p->window, w, h);
            if (card) {
                card->content_height = int16_t(card->content_height + dh);
                card->min_content_height = std::min(card->min_content_height, card->content_height);
            }
            if (p->flags & kPaletteCards) {
                // The cards and scroll bar are placed for the new size before the palette is
                // drawn.
                layout_cards(p, false, false);
                place_card_scroll_bar(p, false);
            }
            saved_port keep;
            set_port(p->window);
            draw_palette_rect(p, nullptr, 0);
        }
        // Tested after the resizing, so that the movement that came with the release still counts.
        if (result == kReleased) return kReleased;
    }
}

int16_t grow_palette_box(palette_record* p, const event_record& event) {
    if (!p || !p->window) return 0;
    score_card_object* only = nullptr;
    int cards = 0;
    if (p->flags & kPaletteCards)
        for (palette_obj* o : p->objects)
            if (o->kind == palette_kind_score_card) {
                only = static_cast<score_card_object*>(o);
                ++cards;
            }
    // Only a lone card can take up the height change; with none or several, the palette is sized
    // as a whole.
    if (cards != 1) only = nullptr;
    Point at = event.where;
    {
        saved_port keep;
        set_port(p->window);
        // The event carries a screen position, while grow_palette compares window positions.
        global_to_local(&at);
    }
    return grow_palette(p, at, only, only != nullptr);
}

void size_palette_to_minimum(palette_record* p) {
    if (!p || !p->window) return;
    const Rect least = palette_minimum_rect(p);
    const int16_t w = int16_t(least.right - least.left), h = int16_t(least.bottom - least.top);
    // An empty minimum, as from a card palette without objects, is ignored, and a palette already
    // at that size is not redrawn.
    if (w <= 0 || h <= 0 || (w == p->width && h == p->full_height)) return;
    p->width = w;
    p->full_height = h;
    size_window(p->window, w, h);
    invalidate_palette(p);
}

palette_record* find_palette_window(int16_t id) {
    for (palette_record* p : palette_list())
        if (p->palette_id == id) return p;
    return nullptr;
}

bool palette_window_shown(const palette_record* p) {
    return p && p->window && p->window->visible;
}

palette_state* find_state_in_palette(const palette_record* p, int16_t state_id) {
    if (!p) return nullptr;
    for (palette_state* s : p->states)
        if (s->state_id == state_id) return s;
    return nullptr;
}

void limit_card_palette_height(palette_record* palette, int16_t most) {
    if (!palette || !palette->window || !(palette->flags & kPaletteCards)) return;
    Rect whole{}, content{};
    get_window_bounds(palette->window, window_bounds_with_frame, &whole);
    get_window_bounds(palette->window, window_bounds_content, &content);
    const int16_t frame = int16_t((whole.bottom - whole.top) - (content.bottom - content.top));
    // The limit covers the window with its frame, so the frame is taken off to get the content
    // height: a limit of 400 and a frame of 30 leave 370. A limit no larger than the frame would
    // leave no content and is ignored.
    if (whole.bottom - whole.top <= most || most <= frame) return;
    palette->full_height = int16_t(most - frame);
    size_window(palette->window, int16_t(content.right - content.left), palette->full_height);
    place_card_scroll_bar(palette, true);
    invalidate_palette(palette);
}
