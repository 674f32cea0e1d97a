#include "Palettes/card_palettes.h"

#include <algorithm>
#include <new>

#include "AppShell/menu_guids.h"
#include "AppShell/shell_command_services.h"
#include "Controls/text_in_rect.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/custom_palette_menu.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_labels.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kFirstCodePaletteId = 100;

template <typename F> void each_child(score_card_object* card, F f) {
    palette_obj* first = card->children;
    for (palette_obj* o = first; o;) {
        palette_obj* following = o->next;
        f(o);
        if (!following || following == first) break;
        o = following;
    }
}

void move_to(palette_obj* o, int16_t left, int16_t top) {
    o->move_by(int16_t(left - o->bounds.left), int16_t(top - o->bounds.top));
}

// The card's widgets into their cells; answers the height of the grid below the title bar.
int16_t place_children(score_card_object* card) {
    int16_t rows = 0;
    each_child(card, [&](palette_obj* o) {
        auto* command = o->command;
        if (!command || command->row < 0 || command->column < 0) return;
        const int16_t span = std::max<int16_t>(command->span, 1);
        const int16_t cell_left = int16_t(card->bounds.left + kCardCellInset + kCardCell * command->column);
        const int16_t cell_top = int16_t(card->bounds.bottom + kCardCellInset + kCardCell * command->row);
        const int16_t w = int16_t(o->bounds.right - o->bounds.left),
                      h = int16_t(o->bounds.bottom - o->bounds.top);
        move_to(o, int16_t(cell_left + (kCardCell * span - w) / 2), int16_t(cell_top + (kCardCell - h) / 2));
        rows = std::max<int16_t>(rows, int16_t(command->row + 1));
    });
    return int16_t(kCardCellInset * 2 + kCardCell * rows);
}

score_card_object* card_at(int16_t number) {
    auto& cards = palette_card_list();
    return number >= 0 && size_t(number) < cards.size() ? cards[size_t(number)] : nullptr;
}

} // namespace

score_card_object::score_card_object(int16_t id_, uint32_t flags_, palette_record* palette_, const Rect* r,
                                     ConstStringPtr name_)
    : palette_obj(id_, palette_kind_score_card, flags_, palette_, nullptr, r, name_) {
    if (r) alt_rect = Rect{r->bottom, r->left, r->bottom, r->right};
}

bool score_card_object::draw(void* target, const Rect& area, int16_t phase) {
    bool drew = false;
    if (phase == kPhaseWindow) {
        Rect clip{};
        if (rect_intersect(bounds, area, &clip)) {
            const Rect title{bounds.top, int16_t(bounds.left + 4), bounds.bottom, int16_t(bounds.right - 4)};
            (void)draw_text_in_rect(name, &title, kLabelSmall, 0, widget_text_color(false));
            drew = true;
        }
    }
    if (collapsed) return drew;
    each_child(this, [&](palette_obj* o) {
        Rect clip{};
        if (!rect_intersect(o->extent, area, &clip)) return;
        if (phase == kPhaseWindow) set_clip_rect(&clip);
        drew = o->draw(target, phase == kPhaseWindow ? clip : area, phase) || drew;
    });
    return drew;
}

bool score_card_object::click(const event_record& event) {
    if (collapsed || !palette || !palette->window) return false;
    set_port(palette->window);
    Point pt = event.where;
    global_to_local(&pt);
    palette_obj* hit = nullptr;
    // The last widget of the ring lies on top.
    each_child(this, [&](palette_obj* o) {
        if ((o->flags & kObjTakesClicks) && o->contains_point(pt)) hit = o;
    });
    return hit && hit->click(event);
}

palette_record* new_palette_window(const Rect& r) {
    int16_t id = kFirstCodePaletteId;
    while (palette_by_id(id))
        ++id;
    auto* p = new (std::nothrow) palette_record{};
    if (!p) return nullptr;
    p->palette_id = id;
    p->spare = -1;
    p->flags = kPaletteCards;
    p->width = int16_t(std::max(r.right - r.left, 1));
    p->full_height = int16_t(std::max(r.bottom - r.top, 1));
    if (!make_palette_window(p)) {
        delete p;
        return nullptr;
    }
    move_window(p->window, r.left, r.top, false);
    add_palette_to_list(p);
    set_palette_window_shown(p, true);
    return p;
}

bool layout_cards(palette_record* p, bool redraw, bool resize) {
    if (!p) return false;
    int16_t top = 0, width = 0;
    bool any = false;
    for (palette_obj* o : p->objects) {
        if (o->kind != palette_kind_score_card) continue;
        auto* card = static_cast<score_card_object*>(o);
        any = true;
        card->move_by(int16_t(-card->bounds.left), int16_t(top - card->bounds.top));
        const int16_t grid = place_children(card);
        const int16_t open =
            card->collapsed ? int16_t(0) : std::max({card->content_height, card->min_content_height, grid});
        card->alt_rect = Rect{card->bounds.bottom, card->bounds.left, int16_t(card->bounds.bottom + open),
                              card->bounds.right};
        card->extent = rect_union(card->bounds, card->alt_rect);
        each_child(card, [&](palette_obj* child) {
            card->extent = rect_union(card->extent, child->extent);
            width = std::max<int16_t>(width, int16_t(child->extent.right + kCardCellInset));
        });
        width = std::max<int16_t>(width, card->bounds.right);
        top = card->extent.bottom;
    }
    if (!any) return false;
    if (resize) {
        p->width = width;
        p->full_height = std::max<int16_t>(top, 1);
        if (p->window) resize_palette_content(p, redraw);
    }
    if (redraw && p->window) invalidate_palette(p);
    return true;
}

void fit_card_palette(palette_record* p, const Rect*, bool redraw) {
    if (p && p->window) resize_palette_content(p, redraw);
}

void place_card_scroll_bar(palette_record*, bool) {}

void expand_card(score_card_object* card, bool) {
    if (card) card->collapsed = 0;
}

void toggle_card(int16_t number) {
    score_card_object* card = card_at(number);
    if (!card || !card->palette || !card->palette->window) return;
    set_palette_window_shown(card->palette, !card->palette->window->visible);
    update_card_menu_mark(number);
}

void update_card_menu_mark(int16_t number) {
    MenuHandle menu = find_menu_by_guid(kWindowMenuGuid).menu;
    if (!menu || first_custom_palette_item <= 0 || number < int16_t(kBuiltInPaletteCards)) return;
    // The item of a card is its place among the cards that exist, counted from the first custom one.
    int16_t item = first_custom_palette_item;
    auto& cards = palette_card_list();
    for (size_t i = kBuiltInPaletteCards; i < cards.size() && i < size_t(number); ++i)
        if (cards[i]) ++item;
    score_card_object* card = card_at(number);
    if (!card || item > count_menu_items(menu)) return;
    const bool shown =
        card->display_state == 0 && card->palette && card->palette->window && card->palette->window->visible;
    check_menu_item(menu, item, shown ? 1 : 0);
}

void update_all_card_menu_marks() {
    auto& cards = palette_card_list();
    for (size_t i = kBuiltInPaletteCards; i < cards.size(); ++i)
        if (cards[i]) update_card_menu_mark(int16_t(i));
}
