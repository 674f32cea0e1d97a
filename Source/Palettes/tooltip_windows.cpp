/*
 * Turns a mouse position over a palette into a small text window. palette_tooltip finds the widget
 * under the point, object_tooltip_text chooses its words, and make_tooltip_window measures, opens
 * and draws the window. The new window is only returned: g_tooltip changes solely through
 * set_tooltip_window and hide_tooltip, so the caller has to register what it gets. Nothing on this
 * path consults tooltips_enabled, which is left to the caller as well.
 */
#include "Palettes/tooltip_windows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "AppShell/preferences.h"
#include "Controls/contents_manager.h"
#include "Controls/monitor_manager.h"
#include "Palettes/edit_text_object.h"
#include "Palettes/icon_buttons.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_slider.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/program_widgets.h"
#include "Palettes/property_bar_widgets.h"
#include "Palettes/radio_group.h"
#include "Palettes/small_buttons.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"

namespace {

WindowPtr g_tooltip = nullptr;

constexpr uint32_t kTooltipBack = 0xFFFFE1;
constexpr unsigned char kNone[] = "\x06(none)";

// The length byte is compared before the characters, so a longer text that merely starts with
// "(none)" does not match.
bool is_none(ConstStringPtr s) {
    return s[0] == kNone[0] && std::memcmp(s + 1, kNone + 1, kNone[0]) == 0;
}

// Copies the length byte too, so out needs room for up to 256 bytes.
void copy_text(StringPtr out, ConstStringPtr s) {
    std::memcpy(out, s, size_t(s[0]) + 1);
}

// A class's help text in place of the name; "(none)" there means no text at all.
void help_or_name(StringPtr out, const palette_obj* o, ConstStringPtr help) {
    // The name goes in first, so an empty help text simply leaves it standing.
    copy_text(out, o->name);
    if (help[0] == 0) return;
    if (is_none(help))
        out[0] = 0;
    else
        copy_text(out, help);
}

// Its address is stored in show_palette_tooltip while this unit's statics are initialised;
// g_hooked exists to make that assignment run.
WindowPtr show_palette_tooltip_at(palette_record* p, const event_record& event) {
    return palette_tooltip(p, event);
}

// The palette windows ask the tooltip code through their hook.
const bool g_hooked = (show_palette_tooltip = show_palette_tooltip_at, true);

} // namespace

bool tooltips_enabled() {
    return general_prefs.u8(prefs_offset::palette_tooltips) != 0;
}

void save_tooltip_state_to(int16_t preferences_file, bool on) {
    // The record in memory has to change first, because write_general_prefs is given only the file
    // number and no value.
    general_prefs.set_u8(prefs_offset::palette_tooltips, on ? 1 : 0);
    write_general_prefs(preferences_file);
}

void save_tooltip_state(bool on) {
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents) {
        // Without a contents manager there is no preferences file to name, so the setting changes
        // in memory only.
        general_prefs.set_u8(prefs_offset::palette_tooltips, on ? 1 : 0);
        return;
    }
    save_tooltip_state_to(contents->prefsFile.GetRefNum(), on);
}

WindowPtr get_tooltip_window() {
    return g_tooltip;
}

WindowPtr set_tooltip_window(WindowPtr window) {
    // The first window wins. A different one passed while it is remembered is neither stored nor
    // disposed of, so the caller must compare the result with its own window, or call hide_tooltip
    // beforehand.
    if (!g_tooltip) g_tooltip = window;
    return g_tooltip;
}

void hide_tooltip() {
    if (!g_tooltip) return;
    dispose_window(g_tooltip);
    // Cleared so that a second call does nothing and the next window can be remembered.
    g_tooltip = nullptr;
}

int16_t tooltip_line_count(ConstStringPtr text) {
    if (!text) return 1;
    int16_t n = 1;
    // A trailing return counts as an empty last line: "Pen\r" gives 2. Null and empty texts both
    // give 1.
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] == '\r') ++n;
    return n;
}

void tooltip_line(StringPtr out, ConstStringPtr text, int16_t n) {
    out[0] = 0;
    if (!text || n < 1) return;
    int16_t line = 1;
    // With "ab\rcd" and n = 2, the return raises line to 2, then c and d are appended, out[0]
    // serving as both length and write index. A further return would end the scan.
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] == '\r') {
            if (++line > n) break;
            continue;
        }
        if (line == n) out[++out[0]] = text[i];
    }
}

int16_t tooltip_width(ConstStringPtr text, int16_t count) {
    int16_t widest = 0;
    for (int16_t i = 1; i <= count; ++i) {
        Str255 line{};
        tooltip_line(line, text, i);
        widest = std::max(widest, dar_widgets::text_width(line));
    }
    return widest;
}

WindowPtr make_tooltip_window(ConstStringPtr text, const event_record* event, WindowPtr window) {
    if (!text || text[0] == 0 || !event) return nullptr;
    const int16_t lines = tooltip_line_count(text);
    const int16_t width = tooltip_width(text, lines);
    Point at = event->where;
    // With a window, the event's point is local and becomes global here; with a null window it is
    // taken as global already.
    if (window) {
        const Point origin = port_global_origin(window);
        at.h = int16_t(at.h + origin.h);
        at.v = int16_t(at.v + origin.v);
    }
    const int16_t top = int16_t(at.v + 20), left = int16_t(at.h + 5);
    // For a global point of h 200, v 100 and two lines at most 60 pixels wide, this gives left
    // 205, top 120, right 269, bottom 146. The extra 4 pixels of width leave 2 on either side of
    // the text, which is drawn from h = 2.
    Rect bounds{top, left, int16_t(top + kTooltipLineHeight * lines), int16_t(left + width + 4)};
    // Near a screen edge the tip moves onto the monitor rather than being cut.
    MonitorManager::Instance().ClampRect(bounds);
    WindowPtr tip =
        new_window(&bounds, nullptr, true, plain_box_definition, window_in_front(), false, nullptr);
    if (!tip) return nullptr;
    // The drawing calls below work on the current port, so the caller's port is kept and put back.
    GrafPtr saved = get_port();
    set_port(tip);
    const Rect all = tip->port_rect;
    dar_widgets::fill(all, kTooltipBack);
    set_fore_color24(dar_widgets::text);
    frame_rect(&all);
    for (int16_t i = 1; i <= lines; ++i) {
        Str255 line{};
        tooltip_line(line, text, i);
        dar_widgets::draw_text(line, 2, int16_t(kTooltipLineHeight * i - 2), 0x000000);
    }
    set_port(saved);
    return tip;
}

void object_tooltip_text(palette_obj* o, StringPtr out, const event_record&) {
    out[0] = 0;
    if (!o) return;
    // The kind selects the case, and in most cases a dynamic_cast then confirms the class. A
    // widget whose class does not fit its kind, or whose kind is not listed, leaves the text
    // empty.
    switch (o->kind) {
    case palette_kind_rect_rb_icon:
    case palette_kind_rect_rb_icon_X: {
        // A button of a tool group (the tools sharing its place, chosen in its flyout) tells the tool
        // chosen there; any other button its own tool. The group of the whole toolbox is not asked: its
        // choice is the tool in hand, whichever button the pointer rests on.
        auto* m = static_cast<radio_member*>(o);
        const palette_obj* chosen = m->card_group && m->card_group->current ? m->card_group->current : o;
        copy_text(out, chosen->name);
        return;
    }
    case palette_kind_button_2_state:
        if (auto* b = dynamic_cast<button_2_state_object*>(o)) help_or_name(out, o, b->help_text);
        return;
    case palette_kind_rect_program:
        if (auto* b = dynamic_cast<rect_program_object*>(o)) help_or_name(out, o, b->help_text);
        return;
    case palette_kind_slider:
        // Both slider_object and edit_text_object can carry this kind, hence the second cast.
        if (auto* b = dynamic_cast<slider_object*>(o))
            help_or_name(out, o, b->help_text);
        else if (auto* e = dynamic_cast<edit_text_object*>(o))
            help_or_name(out, o, e->help_text);
        return;
    case palette_kind_popup:
        if (auto* b = dynamic_cast<popup_object*>(o)) help_or_name(out, o, b->help_text);
        return;
    case palette_kind_push_btn:
        if (auto* b = dynamic_cast<push_btn_object*>(o)) help_or_name(out, o, b->help_text);
        return;
    case palette_kind_mini_btn:
        if (auto* b = dynamic_cast<mini_btn_object*>(o)) help_or_name(out, o, b->help_text);
        return;
    case palette_kind_narrow_slider:
        if (auto* b = dynamic_cast<narrow_slider_object*>(o)) help_or_name(out, o, b->help_text);
        return;
    case palette_kind_radio_btn:
        if (auto* b = dynamic_cast<radio_btn_object*>(o)) help_or_name(out, o, b->help_text);
        return;
    case palette_kind_edit_text:
        if (auto* b = dynamic_cast<edit_text_object*>(o)) help_or_name(out, o, b->help_text);
        return;
    case palette_kind_check_box:
        // A check box shows its own help text as it stands, "(none)" too.
        if (auto* b = dynamic_cast<check_box_object*>(o)) copy_text(out, b->help_text);
        return;
    case palette_kind_rect_picture_menu:
        copy_text(out, o->name);
        return;
    default:
        return;
    }
}

WindowPtr palette_tooltip(palette_record* p, const event_record& event) {
    if (!p || !p->window) return nullptr;
    const Point origin = port_global_origin(p->window);
    const Point pt{int16_t(event.where.v - origin.v), int16_t(event.where.h - origin.h)};
    // make_tooltip_window adds the window's origin again, so it must be given a local point. With
    // the origin at h = 300, a global 350 becomes 50 here and 350 again there.
    event_record local = event;
    local.where = pt;
    Str255 text{};
    auto try_ring = [&](const std::vector<palette_obj*>& ring, bool by_bounds) {
        // Walks from the back of the list, so later objects take precedence. A widget under the
        // point that has no text does not end the search; one earlier in the list may still supply
        // it. Bounds are half-open: the right and bottom edges lie outside.
        for (auto it = ring.rbegin(); it != ring.rend(); ++it) {
            palette_obj* o = *it;
            const bool inside = by_bounds ? (pt.v >= o->bounds.top && pt.v < o->bounds.bottom &&
                                             pt.h >= o->bounds.left && pt.h < o->bounds.right)
                                          : o->contains_point(pt);
            if (!inside) continue;
            object_tooltip_text(o, text, event);
            if (text[0]) return true;
        }
        return false;
    };
    bool found = false;
    // In a palette of cards, only the children of the card under the point are asked. The card
    // must have display_state 0, and a collapsed one gives no tooltip.
    if (p->flags & kPaletteCards) {
        score_card_object* card = nullptr;
        for (auto it = p->objects.rbegin(); it != p->objects.rend() && !card; ++it)
            if ((*it)->kind == palette_kind_score_card && (*it)->display_state == 0 &&
                (*it)->contains_point(pt))
                card = static_cast<score_card_object*>(*it);
        if (!card || card->collapsed) return nullptr;
        std::vector<palette_obj*> children;
        // The children form a ring, so the walk ends on returning to the first one; a null link
        // ends it too. Children with a nonzero state_id are passed over.
        for (palette_obj* o = card->children; o;) {
            if (o->state_id == 0) children.push_back(o);
            o = o->next;
            if (o == card->children) break;
        }
        found = try_ring(children, false);
    } else {
        // The current state's own objects are asked first, and the palette's general list only if
        // none of them gave a text.
        found = try_ring(p->current_state ? p->current_state->objects : p->objects, true);
        if (!found && p->current_state) found = try_ring(p->objects, true);
    }
    if (!found) return nullptr;
    return make_tooltip_window(text, &local, p->window);
}
