// The score card: one card of a card palette, its title bar and the widgets below it.
#include <algorithm>
#include <cstring>

#include "AppShell/menu_choice.h"
#include "Base/app_globals.h"
#include "Controls/alert_runs.h"
#include "Controls/drop_down_list.h"
#include "Controls/text_in_rect.h"
#include "Controls/ui_elements.h"
#include "Palettes/card_palettes.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_text.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/picked_menu_item.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/Win32/win32_constants.h"
#include "Strokes/stroke_driver.h"

namespace {

constexpr uint16_t kShiftModifier = 0x200;
// The constructor clears these bits from the caller's flags and puts kCardKeptAnchors in their
// place, so a caller can't choose a card's anchors.
constexpr uint32_t kCardAnchorFlags = 0xF00;
constexpr uint32_t kCardKeptAnchors = kObjTopStays | kObjRightFollows | kObjLeftStays;
constexpr int16_t kLayersCard = 4;
constexpr int16_t kToolboxPalette = 1;
constexpr int16_t kBrushCautionAlert = 226;
constexpr int16_t kGrabCursor = 205;
constexpr int16_t kTitleBarCursor = 140;
constexpr int32_t kTitleMeasureSize = 12 << 16;
constexpr uint32_t kTriangleLitColor = 0x00FF00;
constexpr uint32_t kFlashColor = 0xFF0000;
constexpr uint32_t kFlashTicks = 60;
constexpr int16_t kCardContentAtStart = 16;

bool in_rect(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// The width of the name in the palette font at 12 pixels, rounded.
int16_t title_text_width(ConstStringPtr name) {
    // A length byte counts at most 255 characters, so 256 bytes also hold the closing zero.
    char bytes[256];
    std::memcpy(bytes, name + 1, name[0]);
    bytes[name[0]] = 0;
    TQXDynamicString s(bytes);
    // Adding half a pixel before the shift rounds the 16.16 width: 40.5 becomes 41, and 40.4 stays
    // 40.
    return int16_t((measure_font_text(palette_font, s, kTitleMeasureSize) + 0x8000) >> 16);
}

// The ring the card lies in: its palette's current page, else the palette's own objects.
std::vector<palette_obj*>* ring_of(score_card_object* card) {
    palette_record* p = card->palette;
    if (!p) return nullptr;
    return p->current_state ? &p->current_state->objects : &p->objects;
}

// The cards after this one in its palette's ring move by dv.
void move_later_cards(score_card_object* card, int16_t dv) {
    // Order in the ring decides which cards count as later. expand_card passes the content height
    // and collapse_card its negative, so the two moves cancel out. A card not found in the ring
    // moves nothing.
    std::vector<palette_obj*>* ring = ring_of(card);
    if (!ring) return;
    auto it = std::find(ring->begin(), ring->end(), card);
    if (it == ring->end()) return;
    for (++it; it != ring->end(); ++it)
        if ((*it)->kind == palette_kind_score_card) (*it)->move_by(0, dv);
}

// After a card opened, closed, hid or showed: the card palette is laid out again and its window fitted,
// keeping the card (when given) in view.
void relayout(score_card_object* card, score_card_object* keep) {
    palette_record* p = card->palette;
    if (!p) return;
    layout_cards(p, true, true);
    fit_card_palette(p, keep, false);
    place_card_scroll_bar(p, true);
}

// Invalidates the window from the card's top (the window's top when the card begins above it) down.
void invalidate_below(score_card_object* card) {
    palette_record* p = card->palette;
    if (!p || !p->window) return;
    Rect port{};
    get_window_port_rect(p->window, &port);
    // A title bar that reaches the port's bottom edge or lies past it has nothing visible below
    // it, so nothing is invalidated.
    if (card->bounds.bottom >= port.bottom) return;
    const Rect area{card->bounds.top < 1 ? port.top : card->bounds.top, port.left, port.bottom, port.right};
    invalidate_window_rect(p->window, &area);
}

} // namespace

score_card_object::score_card_object(int16_t id_, uint32_t flags_, palette_record* palette_, const Rect* r,
                                     ConstStringPtr name_, int16_t card_value_, ConstStringPtr element_name_)
    : palette_obj(id_, palette_kind_score_card, (flags_ & ~kCardAnchorFlags) | kCardKeptAnchors, palette_,
                  nullptr, r, name_),
      content_height(kCardContentAtStart), collapsed(1), card_value(card_value_),
      min_content_height(kCardContentAtStart) {
    // A new card starts on state 0, collapsed, with a content height of 16, and is registered as
    // an element only when it has a non-empty element name.
    state_id = 0;
    if (element_name_ && element_name_[0]) {
        // The name is a length byte followed by its characters. One longer than 63 is cut, and the
        // length byte is set to the cut length so that the two agree.
        const uint8_t n = std::min<uint8_t>(element_name_[0], 63);
        element_name[0] = n;
        std::memcpy(element_name + 1, element_name_ + 1, n);
        RegisterElement(true);
    }
}

score_card_object::~score_card_object() {
    // The card lets go of its widgets without deleting them here, before the base class's
    // destructor runs.
    children = nullptr;
}

// A widget's state_id is 0 when shown and 1 when hidden along with its card. Those at -1 are left
// alone, so opening or showing the card doesn't bring them up.
void score_card_object::show_children(bool shown) {
    for (palette_obj* o : child_list()) {
        if (o->state_id == -1) continue;
        o->state_id = shown ? 0 : 1;
        o->show(shown);
    }
}

// The widgets form a circular list through next, which ends on coming back to the first one or on
// null. Callers get a copy of the pointers in ring order, which lets them walk it backwards to
// reach the topmost widget first.
std::vector<palette_obj*> score_card_object::child_list() const {
    std::vector<palette_obj*> out;
    for (palette_obj* o = children; o;) {
        out.push_back(o);
        o = o->next;
        if (o == children) break;
    }
    return out;
}

// The title bar and the closing line at the bottom are drawn only in the window phase, while the
// widgets of an open card get every phase. The result tells whether anything was drawn; a hidden
// card draws nothing.
bool score_card_object::draw(void* target, const Rect& area, int16_t phase) {
    if (display_state != 0) return false;
    bool drew = false;
    const uint32_t line = system_color_rgb(COLOR_3DDKSHADOW);
    Rect clip{};
    if (phase == kPhaseWindow && rect_intersect(bounds, area, &clip)) {
        set_clip_rect(&clip);
        const bool themed = is_theme_active();
        int fill = COLOR_MENU, highlight = COLOR_BTNHIGHLIGHT;
        if (!collapsed)
            fill = themed ? COLOR_BTNSHADOW : COLOR_GRADIENTINACTIVECAPTION;
        else if (themed)
            fill = COLOR_MENUBAR;
        if (!collapsed && themed) highlight = COLOR_3DLIGHT;
        set_fore_color24(system_color_rgb(fill));
        paint_rect(&bounds);
        set_fore_color24(line);
        move_to(bounds.left, int16_t(bounds.bottom - 1));
        line_to(bounds.right, int16_t(bounds.bottom - 1));
        set_fore_color24(system_color_rgb(highlight));
        move_to(bounds.left, bounds.top);
        line_to(bounds.right, bounds.top);
        set_fore_color24(triangle_lit ? kTriangleLitColor : line);
        if (collapsed)
            draw_arrow_triangle(Rect{int16_t(bounds.top + 3), int16_t(bounds.left + 5),
                                     int16_t(bounds.bottom - 4), int16_t(bounds.left + 15)},
                                2);
        else
            draw_arrow_triangle(Rect{int16_t(bounds.top + 5), int16_t(bounds.left + 3),
                                     int16_t(bounds.bottom - 2), int16_t(bounds.left + 13)},
                                4);
        set_fore_color24(line);
        if (menu_id != -1)
            draw_arrow_triangle(Rect{int16_t(bounds.top + 4), int16_t(bounds.right - 12),
                                     int16_t(bounds.bottom - 5), int16_t(bounds.right - 2)},
                                2);
        // The close box with its cross is 11 pixels wide. The title's rectangle ends 5 pixels to
        // its left, so a long name can't run into it.
        const Rect box{int16_t(bounds.top + 3), int16_t(bounds.right - 29), int16_t(bounds.bottom - 3),
                       int16_t(bounds.right - 18)};
        frame_rect(&box);
        move_to(int16_t(box.left + 2), int16_t(box.top + 2));
        line_to(int16_t(box.right - 3), int16_t(box.bottom - 3));
        move_to(int16_t(box.right - 3), int16_t(box.top + 2));
        line_to(int16_t(box.left + 2), int16_t(box.bottom - 3));
        const Rect title{int16_t(bounds.top + 2), int16_t(bounds.left + 15), int16_t(bounds.bottom - 3),
                         int16_t(box.left - 5)};
        // The drawn width comes back in 16.16 and is kept in whole pixels for cursor_for, which
        // therefore goes by the latest drawing of the title.
        title_width = int16_t(
            draw_text_in_rect(name, &title, kLabelLarge, 0, title_flash ? kFlashColor : 0x000000) >> 16);
        drew = true;
    }
    if (collapsed) return drew;
    for (palette_obj* o : child_list()) {
        if (o->state_id != 0) continue;
        Rect part{};
        if (!rect_intersect(o->extent, area, &part)) continue;
        if (phase == kPhaseWindow) set_clip_rect(&part);
        // In the window phase a widget gets just its clipped part. In other phases it gets the
        // whole area, because widgets such as the narrow slider take area's top-left as the origin
        // of the target buffer. The call stands before the || so that it runs even when something
        // was drawn already.
        drew = o->draw(target, phase == kPhaseWindow ? part : area, phase) || drew;
    }
    if (phase == kPhaseWindow && rect_intersect(extent, area, &clip)) {
        set_clip_rect(&clip);
        set_fore_color24(line);
        move_to(extent.left, int16_t(extent.bottom - 1));
        line_to(extent.right, int16_t(extent.bottom - 1));
        drew = true;
    }
    return drew;
}

// Widgets of an open card get the click first, then the parts of the title bar are tried in turn:
// triangle, name, caution, menu arrow, close box. What is left of the bar drags the card. True
// means the click was used up, even if it had no effect.
bool score_card_object::click(const event_record& event) {
    if (display_state != 0 || !palette || !palette->window) return false;
    // While a modal dialog is up, this card swallows the click before its widgets see it. The
    // toolbox palette's check comes further down, so there the widgets still work and only the
    // title bar is dead.
    if (g_app.under_modal_dialog && card_index == kLayersCard) return true;
    set_port(palette->window);
    Point pt = event.where;
    global_to_local(&pt);
    if (!collapsed) {
        // The last widget of the ring lies on top.
        const std::vector<palette_obj*> ring = child_list();
        for (auto it = ring.rbegin(); it != ring.rend(); ++it) {
            palette_obj* o = *it;
            // A widget that returns false lets the click fall through to the one beneath it, and
            // in the end to the title bar.
            if (o->state_id == 0 && (o->flags & kObjTakesClicks) && o->contains_point(pt) && o->click(event))
                return true;
        }
    }
    clear_palette_focus();
    palette_record* p = palette;
    if (g_app.under_modal_dialog && p->palette_id == kToolboxPalette) return true;
    if (!in_rect(bounds, pt)) return false;
    const bool shift = (event.modifiers & kShiftModifier) != 0;
    const Rect triangle{bounds.top, bounds.left, int16_t(bounds.bottom - 1), int16_t(bounds.left + 15)};
    if (in_rect(triangle, pt)) {
        // The disclosure triangle acts on a release inside it, lit while the mouse is over it.
        triangle_lit = 1;
        draw_palette_rect(p, &triangle, 0);
        const bool inside = track_widget_press(*this, triangle, &triangle_lit);
        // The triangle is unlit and the bar redrawn before the card opens or closes, while bounds
        // still matches what is on the screen.
        triangle_lit = 0;
        const Rect bar{bounds.top, bounds.left, int16_t(bounds.bottom - 1), bounds.right};
        draw_palette_rect(p, &bar, 0);
        // A release outside the triangle cancels the action but still uses up the click.
        if (!inside) return true;
        if (collapsed) {
            if (shift)
                open_all_cards(p);
            else
                expand_card(this, true);
        } else {
            if (shift)
                close_all_cards(p);
            else
                collapse_card(this, true);
        }
        return true;
    }
    // The name is measured afresh here, so the clickable part fits the text even before the card
    // was first drawn.
    const Rect title_text{bounds.top, int16_t(bounds.left + 15), int16_t(bounds.bottom - 1),
                          int16_t(bounds.left + 15 + title_text_width(name))};
    if (in_rect(title_text, pt)) {
        if (collapsed) {
            // A click on the name of a collapsed card goes through open_only_card, whereas the
            // triangle without Shift expands this card and leaves the others to themselves.
            open_only_card(p, this);
        } else {
            collapse_card(this, true);
            draw_palette_rect(p, &bounds, 0);
        }
        return true;
    }
    const Rect caution{bounds.top, int16_t(bounds.right - 33), int16_t(bounds.bottom - 1),
                       int16_t(bounds.right - 20)};
    // This test must come before the close box, which it overlaps: on a bar 16 pixels high the
    // close box runs from right - 32 to right - 18, and the caution from right - 33 to right - 20.
    if (card_index == kLayersCard && brush_caution && in_rect(caution, pt)) {
        (void)run_alert(kBrushCautionAlert);
        return true;
    }
    const Rect arrow{int16_t(bounds.top + 1), int16_t(bounds.right - 12), int16_t(bounds.bottom - 1),
                     int16_t(bounds.right - 1)};
    if (menu_id != -1 && in_rect(arrow, pt)) {
        if (card_menu) {
            set_port(p->window);
            const Point o = port_global_origin(p->window);
            // Palette menus show in the application font at the palette text size.
            set_menu_font(card_menu, application_font, int16_t(kPaletteTextSize >> 16));
            // The menu is placed in screen coordinates, hence the port's origin added to both
            // numbers. In the result the high word is the menu and the low word the item; a low
            // word of 0 means that nothing was picked.
            const int32_t choice = track_popup_menu(card_menu, int16_t(bounds.bottom + o.v),
                                                    int16_t(bounds.right - 13 + o.h), 1);
            if (choice & 0xFFFF) {
                if (g_app.menu_capture_mode)
                    record_picked_menu_item(int16_t(choice >> 16), int16_t(choice & 0xFFFF));
                else
                    do_menu_choice(choice, event.modifiers, this);
            }
        }
        return true;
    }
    // The clickable close box is a square as wide as the bar's height less 2, so it grows with the
    // bar, unlike the drawn box with its fixed width.
    const int16_t h = int16_t((bounds.bottom - 1) - (bounds.top + 1));
    const Rect close_box{int16_t(bounds.top + 1), int16_t(bounds.right - 18 - h), int16_t(bounds.bottom - 1),
                         int16_t(bounds.right - 18)};
    if (in_rect(close_box, pt)) {
        // The press alone closes: no tracking.
        hide_card(this, true);
        return true;
    }
    drag_card(p, this, event);
    return true;
}

// A collapsed card keeps its widgets' vertical positions relative to the bottom of its title bar,
// so moving the card must not move them. Once open they hold window positions and have to follow.
void score_card_object::offset_by(int16_t dh, int16_t dv) {
    if (collapsed) return;
    for (palette_obj* o : child_list())
        o->move_by(dh, dv);
}

// The title bar wins over the widgets, and among these the last in the ring is asked first. Null
// means that neither the bar nor a widget was hit.
palette_obj* score_card_object::hit_test(Point pt) {
    if (in_rect(bounds, pt)) return this;
    const std::vector<palette_obj*> ring = child_list();
    for (auto it = ring.rbegin(); it != ring.rend(); ++it)
        if (palette_obj* o = (*it)->hit_test(pt)) return o;
    return nullptr;
}

void score_card_object::resize_by(int16_t dh, int16_t dv) {
    palette_obj::resize_by(dh, dv);
    // The height gained goes to the content, and alt_rect, the area below the title bar, grows
    // with it.
    content_height = int16_t(content_height + dv);
    alt_rect.right = int16_t(alt_rect.right + dh);
    alt_rect.bottom = int16_t(alt_rect.bottom + dv);
    for (palette_obj* o : child_list())
        o->resize_by(dh, dv);
    // The grid is laid out last because it works from the new content height and the widgets' new
    // sizes.
    if (flags & kCardButtonGrid) layout_card_buttons();
}

int16_t score_card_object::cursor_for(const event_record& event) {
    Point pt = event.where;
    if (palette && palette->window) {
        const Point o = port_global_origin(palette->window);
        pt = Point{int16_t(pt.v - o.v), int16_t(pt.h - o.h)};
    }
    // The free stretch between the name and the buttons shows the grab cursor. With left 0,
    // title_width 50 and right 200, that is from 66 up to 169; the rest of the bar shows the title
    // bar cursor.
    if (in_rect(bounds, pt))
        return pt.h >= bounds.left + title_width + 16 && pt.h < bounds.right - 30 ? kGrabCursor
                                                                                  : kTitleBarCursor;
    return children ? children->cursor_for(event) : int16_t(-1);
}

// The topmost click-taking widget under the point decides alone: if it returns false, no widget
// beneath it is tried, unlike in click.
bool score_card_object::alt_click(const event_record& event) {
    if (collapsed || !palette || !palette->window) return false;
    const Point o = port_global_origin(palette->window);
    const Point pt{int16_t(event.where.v - o.v), int16_t(event.where.h - o.h)};
    const std::vector<palette_obj*> ring = child_list();
    for (auto it = ring.rbegin(); it != ring.rend(); ++it)
        if (((*it)->flags & kObjTakesClicks) && (*it)->contains_point(pt)) return (*it)->alt_click(event);
    return false;
}

void score_card_object::palette_shown(bool shown) {
    // Only showing is passed on, and only to the widgets of an open card.
    if (!shown || collapsed) return;
    for (palette_obj* o : child_list())
        o->palette_shown(shown);
}

// Covers the title bar alone, not the widgets, and does nothing for a hidden card or one on
// another page than the current. With now it draws at once; otherwise the bar is invalidated and
// drawn with the window's next update.
void score_card_object::Redraw(bool now) {
    if (!palette || display_state != 0 || state_id != palette->current_state_id) return;
    if (now) {
        draw_palette_rect(palette, &bounds, 0);
        return;
    }
    if (palette->window) invalidate_window_rect(palette->window, &bounds);
}

void score_card_object::SetEnabled(bool enabled, bool redraw) {
    const uint8_t now = enabled ? 0 : 1;
    // Setting the state it already has returns early, so repeated calls cause no flicker.
    if (now == disabled) return;
    disabled = now;
    Redraw(redraw);
}

// A card has no value of its own, so the number is ignored and only the title bar is redrawn.
void score_card_object::SetValue16(int16_t, bool redraw) {
    Redraw(redraw);
}

void score_card_object::SetValue32(int32_t, bool redraw) {
    Redraw(redraw);
}

// Places the widgets in ring order on a grid of kCardCell squares, left to right and then down. In
// a collapsed card the area starts at 0, 0, in keeping with the relative positions that
// expand_card later shifts.
void score_card_object::layout_card_buttons() {
    Rect area{bounds.bottom, bounds.left, int16_t(bounds.bottom + content_height), bounds.right};
    if (collapsed) area = Rect{0, 0, content_height, int16_t(bounds.right - bounds.left)};
    int16_t x = int16_t(area.left + kCardCellInset), y = int16_t(area.top + kCardCellInset);
    for (palette_obj* o : child_list()) {
        const int16_t w = int16_t(o->bounds.right - o->bounds.left),
                      h = int16_t(o->bounds.bottom - o->bounds.top);
        // The width is rounded up to whole cells and the widget centred in them. If a cell were
        // 24, a widget 30 wide would take 48 and start 9 in.
        const int16_t span = int16_t((w / kCardCell + (w % kCardCell ? 1 : 0)) * kCardCell);
        // A command with its own row and column fixes the widget's cell, and widgets without one
        // carry on after it.
        if (o->command && o->command->row >= 0 && o->command->column >= 0) {
            x = int16_t(area.left + o->command->column * kCardCell + kCardCellInset);
            y = int16_t(area.top + o->command->row * kCardCell + kCardCellInset);
        } else if (x + span > area.right - kCardCellInset) {
            x = int16_t(area.left + kCardCellInset);
            y = int16_t(y + kCardCell);
        }
        const int16_t left = int16_t(x + (span - w) / 2);
        const int16_t top = h < kCardCell ? int16_t(y + (kCardCell - h) / 2) : y;
        o->move_by(int16_t(left - o->bounds.left), int16_t(top - o->bounds.top));
        x = int16_t(x + span);
    }
}

void score_card_object::flash_title() {
    if (display_state != 0 || !palette || !palette->window || !palette->window->visible) return;
    bring_window_to_front(palette->window);
    saved_port keep;
    set_port(palette->window);
    set_clip_rect(&bounds);
    title_flash = 1;
    draw(nullptr, bounds, kPhaseWindow);
    // The unsigned difference stays right even if the tick counter wraps around during the wait,
    // which holds up the program for its whole length.
    const uint32_t start = get_ticks();
    while (get_ticks() - start < kFlashTicks) {
    }
    title_flash = 0;
    // The clip is set again because draw changes it on its way.
    set_clip_rect(&bounds);
    draw(nullptr, bounds, kPhaseWindow);
}

// ---- Opening, closing, hiding and showing ----

void expand_card(score_card_object* card, bool redraw) {
    // A card already open is left alone; running the steps twice would shift its widgets and the
    // later cards twice.
    if (!card || !card->collapsed) return;
    card->collapsed = 0;
    move_later_cards(card, card->content_height);
    // alt_rect is the content area and extent the title bar plus content. With the bar's bottom at
    // 40 and a content height of 100, alt_rect runs from 40 to 140 and the later cards move down
    // by 100.
    card->alt_rect = Rect{card->bounds.bottom, card->bounds.left,
                          int16_t(card->bounds.bottom + card->content_height), card->bounds.right};
    card->extent = Rect{card->bounds.top, card->bounds.left, card->alt_rect.bottom, card->bounds.right};
    for (palette_obj* o : card->child_list()) {
        // Turns the relative position into a window position: a widget at 4 goes to 44 under a bar
        // that ends at 40. Widgets at -1 are moved too, to stay in step with the rest.
        o->move_by(0, card->bounds.bottom);
        if (o->state_id == -1) continue;
        // A hidden card keeps its widgets hidden until it shows.
        const bool shown = card->display_state == 0;
        o->state_id = shown ? 0 : 1;
        o->show(shown);
    }
    // Without redraw the layout and the repainting are left to the caller.
    if (!redraw) return;
    relayout(card, card);
    invalidate_below(card);
}

void collapse_card(score_card_object* card, bool redraw) {
    // Undoes expand_card step by step. The widgets get back their relative positions because
    // offset_by kept them in line with the title bar while the card was open.
    if (!card || card->collapsed) return;
    card->collapsed = 1;
    move_later_cards(card, int16_t(-card->content_height));
    card->alt_rect = Rect{0, 0, 0, 0};
    card->extent = card->bounds;
    for (palette_obj* o : card->child_list())
        o->move_by(0, int16_t(-card->bounds.bottom));
    card->show_children(false);
    if (!redraw) return;
    relayout(card, nullptr);
    invalidate_below(card);
}

void hide_card(score_card_object* card, bool redraw) {
    if (!card || card->display_state != 0) return;
    // collapsed is not touched, so show_card brings the card back open or closed as it was. The
    // state changes before relayout, and the menu mark is updated even without redraw.
    card->show_children(false);
    card->display_state = 1;
    if (redraw) {
        relayout(card, nullptr);
        if (card->palette && card->palette->window) invalidate_palette(card->palette);
    }
    update_card_menu_mark(card->card_index);
}

void show_card(score_card_object* card, bool redraw) {
    if (!card || card->display_state == 0) return;
    card->display_state = 0;
    // The widgets of a collapsed card stay hidden here; expand_card shows them when it opens.
    if (!card->collapsed) card->show_children(true);
    if (redraw) {
        relayout(card, nullptr);
        if (card->palette && card->palette->window) invalidate_palette(card->palette);
    }
    update_card_menu_mark(card->card_index);
}
