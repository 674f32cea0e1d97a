// Radio icons and two-state picture buttons of palettes.
#include "Palettes/icon_buttons.h"

#include <cstdlib>
#include <cstring>

#include "Base/app_globals.h"
#include "Base/user_abort.h"
#include "Controls/element_binders.h"
#include "Controls/element_groups.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/radio_group.h"
#include "Palettes/tool_selection.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_theme.h"

namespace {

// The part sizes follow from the offsets used below. In a radio icon's record a text takes 64
// bytes (12 to 76), so the second text ends at 76 + 64 = 140, where the X kind adds a 16-bit
// picture id and reaches 142. The two-state button's last text ends at 150 + 64 = 214, the number
// its definition_size() also returns.
constexpr int32_t kIconPart = 140, kIconXPart = 142, kTwoStatePart = 214;
constexpr uint8_t kIconDisabled = 0x1, kIconHidden = 0x80;
constexpr int16_t kSlop = 2;
constexpr uint32_t kFlyoutMarkColor = 0x222222;

// The last release over any radio icon: where (local) and when.
struct last_release {
    Point where{-1000, -1000};
    uint32_t when = 0;
    bool any = false;
};
// One record serves the radio icons together, so the two presses of a double click are matched by
// time and place, not by which icon took them.
last_release g_last_click;

bool inside(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Under the themed look an icon is moved off icons of its group loaded before it in the same row or
// column.
void nudge_off_earlier_icons(rect_rb_icon_object& icon, palette_record* owner, const radio_group& g) {
    if (!owner || !is_theme_active()) return;
    palette_state* state = find_palette_state(owner, icon.state_id);
    const std::vector<palette_obj*>& ring = state ? state->objects : owner->objects;
    for (palette_obj* other : ring) {
        if (other->id < g.first || other->id >= g.first + g.count) continue;
        const Rect& o = other->extent;
        const Rect& t = icon.extent;
        int16_t dh = 0, dv = 0;
        // Same row means that tops and bottoms agree within 2. An icon at 25..45 beside an earlier
        // one at 10..30 moves right by 30 - 25 = 5; beside one at 40..60 it moves left by 45 - 40
        // = 5. The strict comparisons give no shift where both edges coincide.
        if (std::abs(o.top - t.top) <= 2 && std::abs(o.bottom - t.bottom) <= 2) {
            if (o.left < t.left && t.left < o.right)
                dh = int16_t(o.right - t.left);
            else if (o.left < t.right && t.right < o.right)
                dh = int16_t(-(t.right - o.left));
        }
        if (std::abs(o.left - t.left) <= 2 && std::abs(o.right - t.right) <= 2) {
            if (o.top < t.top && t.top < o.bottom)
                dv = int16_t(o.bottom - t.top);
            else if (o.top < t.bottom && t.bottom < o.bottom)
                dv = int16_t(-(t.bottom - o.top));
        }
        if (dh || dv) icon.move_by(dh, dv);
    }
}

} // namespace

// The radio icon.

rect_rb_icon_object::rect_rb_icon_object(record_cursor* cursor, PaletteObjKind kind_, palette_record* owner,
                                         std::vector<radio_group*>* groups)
    : radio_member(cursor, kind_) {
    item = id;
    const int32_t part = definition_size();
    // A record too short for its kind leaves the members at their defaults and the cursor where it
    // was; the pictures are still asked for below, by whatever ids the members then hold.
    if (cursor && cursor->left() >= part) {
        const class_part_reader in{cursor->at};
        picture_id = in.i16(0);
        on = in.u8(3);
        disabled = in.u8(4);
        pressed = in.u8(5);
        group_index = in.i16(6);
        kept_value = in.i16(8);
        in.text(12, kept_text);
        in.text(76, element_name);
        if (kind == palette_kind_rect_rb_icon_X) second_picture_id = in.i16(140);
        cursor->at += part;
    }
    picture = load_widget_picture(picture_id);
    if (groups) {
        for (radio_group* g : *groups) {
            if (id < g->first || id >= g->first + g->count) continue;
            // The choice of a card-level group is the id of the member shown, unlike that of an
            // ordinary group, which is an index counted from first. The group's first member is
            // shown to begin with. The loop goes on because the same icon may also belong to an
            // ordinary group.
            if (g->flags & kRadioGroupCardLevel) {
                card_group = g;
                if (id == g->first) {
                    g->current = this;
                    g->choice = id;
                }
                continue;
            }
            group = g;
            group_index = int16_t(id - g->first);
            nudge_off_earlier_icons(*this, owner, *g);
            // The first member loaded becomes current as a fallback; a later one whose on byte is
            // set takes over, and of several such the last one loaded wins.
            if (on || !g->current) {
                g->current = this;
                g->choice = int16_t(id - g->first);
            }
            // The group is found by the element name of its first member; a name in another
            // member's record is kept but not registered here.
            if (id == g->first) register_element_by_name(true, element_name, this);
        }
    }
    if (group) flags |= kObjRollover;
    flags |= kObjTakesClicks;
    if (kind == palette_kind_rect_rb_icon_X) second_picture = load_widget_picture(second_picture_id);
}

rect_rb_icon_object::~rect_rb_icon_object() {
    release_widget_picture(picture);
    release_widget_picture(second_picture);
}

void rect_rb_icon_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    const int32_t part = definition_size();
    if (!cursor || cursor->left() < part) return;
    // Byte 2 has no member behind it; clearing the part first makes it zero instead of whatever
    // the buffer held. The offsets below must match those the constructor reads.
    std::memset(cursor->at, 0, size_t(part));
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, picture_id);
    out.u8(3, on);
    out.u8(4, disabled);
    out.u8(5, pressed);
    out.i16(6, group_index);
    out.i16(8, kept_value);
    out.i16(10, -1);
    out.text(12, kept_text);
    out.text(76, element_name);
    if (kind == palette_kind_rect_rb_icon_X) out.i16(140, second_picture_id);
    cursor->at += part;
}

bool rect_rb_icon_object::hidden_in_flyout() const {
    return card_group && card_group->choice != id;
}

palette_obj* rect_rb_icon_object::hit_test(Point pt) {
    if (hidden_in_flyout()) return nullptr;
    return contains_point(pt) ? this : nullptr;
}

bool rect_rb_icon_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    if (phase != kPhaseWindow || kind == palette_kind_rect_rb_icon_X) return false;
    if ((disabled & kIconHidden) || !rect_intersect(extent, area, &clip) || hidden_in_flyout()) return false;
    palette_record* owner = palette_obj::palette;
    // A purged picture that cannot be loaded again stops the drawing before the button face, so no
    // empty button appears. An icon that has no picture goes on and draws the face alone.
    if (picture && !load_purged_handle(picture, owner ? owner->resource_file : -1)) return false;
    const bool hovered = hovered_object() == this;
    const int16_t look = (disabled & kIconDisabled) ? 4
                         : pressed                  ? 3
                         : on && hovered            ? 6
                         : on                       ? 5
                         : hovered                  ? 2
                                                    : 1;
    draw_theme_element(1, look, 1, &bounds);
    if (picture) {
        Rect shown{};
        if (pixel_block_bounds(picture, &shown)) {
            // The picture sits in the middle of the button.
            const int16_t w = int16_t(shown.right - shown.left), h = int16_t(shown.bottom - shown.top);
            // A picture 16 wide in a button from 0 to 24 starts at (24 - 16) / 2 = 4. One 30 wide
            // starts at -3 and sticks out equally on both sides.
            const int16_t left = int16_t(bounds.left + (bounds.right - bounds.left - w) / 2);
            const int16_t top = int16_t(bounds.top + (bounds.bottom - bounds.top - h) / 2);
            const Rect at{top, left, int16_t(top + h), int16_t(left + w)};
            blit_widget_picture(*this, picture, at, area);
        }
    }
    if (card_group) {
        set_fore_color24(kFlyoutMarkColor);
        move_to(int16_t(bounds.right - 4), int16_t(bounds.bottom - 4));
        line_to(int16_t(bounds.right - 2), int16_t(bounds.bottom - 4));
        line_to(int16_t(bounds.right - 3), int16_t(bounds.bottom - 3));
        line_to(int16_t(bounds.right - 4), int16_t(bounds.bottom - 4));
        set_fore_color24(0);
    }
    return true;
}

bool rect_rb_icon_object::click(const event_record& event) {
    clear_palette_focus();
    // A group whose value is not -1 takes no clicks. An icon that belongs to a card group alone
    // has no ordinary group and is refused too, so holding opens a flyout just for icons that are
    // in both.
    if (disabled != 0 || hidden_in_flyout() || !group || group->value != -1) return false;
    // While a menu command is being picked for a custom palette a press chooses nothing here.
    if (g_app.menu_capture_mode) return false;
    const Point press = widget_local_point(*this, event.where);
    // Decided at the press, against the previous release: at most 15 ticks later and at most 2
    // away on each axis. It has to be worked out before this press's own release overwrites
    // g_last_click.
    const bool twice = g_last_click.any &&
                       ticks_between(g_last_click.when, event.when) <= int32_t(kIconDoubleClickTicks) &&
                       std::abs(press.h - g_last_click.where.h) <= kSlop &&
                       std::abs(press.v - g_last_click.where.v) <= kSlop;
    WindowPtr w = palette_obj::palette ? palette_obj::palette->window : nullptr;
    pressed = 1;
    redraw_widget_now(*this);
    uint32_t held_since = event.when;
    bool in = true;
    Point at = press;
    for (;;) {
        int16_t result = 0;
        {
            saved_port keep;
            if (w) set_port(w);
            wait_mouse_change_timed(nullptr, 0, 1, &at, nullptr, &result);
            get_mouse(&at);
        }
        // More than 30 ticks held inside open the flyout. A release seen in the same pass counts
        // as a click instead, and leaving this way does not touch g_last_click.
        if (card_group && in && ticks_between(held_since, get_ticks()) > int32_t(kFlyoutHoldTicks) &&
            result != 2) {
            tool_flyout(this, card_group);
            pressed = 0;
            redraw_widget_now(*this);
            return true;
        }
        const bool now_in = inside(bounds, at);
        if (now_in != in) {
            in = now_in;
            pressed = in ? 1 : 0;
            // Coming back over the icon restarts the hold time, so time spent outside does not
            // count toward the flyout.
            if (in) held_since = get_ticks();
            redraw_widget_now(*this);
        }
        if (result == 2) break;
    }
    // Recorded for a release outside the icon and after a double click too, so a third quick press
    // at the same place is a double click again.
    g_last_click = last_release{at, get_ticks(), true};
    if (in) {
        // A double click neither sets the choice nor runs the command; it calls the procedure the
        // group names, with the icon's index, and does nothing more if none is found.
        if (twice) {
            if (tool_double_click_fn proc = tool_double_click_proc(group->double_click_name))
                proc(group_index);
        } else {
            set_radio_group_choice(group, group_index, true);
            run_widget_command(group->command_name, this, event.modifiers);
        }
    }
    pressed = 0;
    redraw_widget_now(*this);
    return true;
}

// The two-state button.

button_2_state_object::button_2_state_object(record_cursor* cursor) : palette_obj(cursor) {
    if (cursor && cursor->left() >= kTwoStatePart) {
        const class_part_reader in{cursor->at};
        for (int i = 0; i < 6; ++i)
            picture_ids[i] = in.i16(2 * i);
        is_on = in.u8(12);
        look_flags[0] = in.u8(13);
        look_flags[1] = in.u8(14);
        disabled = in.u8(15);
        pressed = in.u8(16);
        kept_byte = in.u8(17);
        kept[0] = in.i16(18);
        kept[1] = in.i16(20);
        in.text(22, help_text);
        in.text(86, command_name);
        in.text(150, element_name);
        cursor->at += kTwoStatePart;
    }
    for (int i = 0; i < 6; ++i)
        pictures[i] = load_widget_picture(picture_ids[i]);
    register_element_by_name(true, element_name, this);
    flags |= kObjTakesClicks;
}

button_2_state_object::~button_2_state_object() {
    for (pixel_handle& p : pictures)
        release_widget_picture(p);
}

void button_2_state_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kTwoStatePart) return;
    std::memset(cursor->at, 0, kTwoStatePart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    for (int i = 0; i < 6; ++i)
        out.i16(2 * i, picture_ids[i]);
    out.u8(12, is_on);
    out.u8(13, look_flags[0]);
    out.u8(14, look_flags[1]);
    out.u8(15, disabled);
    out.u8(16, pressed);
    out.u8(17, kept_byte);
    out.i16(18, kept[0]);
    out.i16(20, kept[1]);
    out.text(22, help_text);
    out.text(86, command_name);
    out.text(150, element_name);
    cursor->at += kTwoStatePart;
}

bool button_2_state_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    if (phase != kPhaseWindow || !rect_intersect(extent, area, &clip)) return false;
    draw_theme_element(1, pressed ? 3 : 1, 0, &bounds);
    pixel_handle shown = pictures[is_on ? 3 : 2];
    // Unlike the radio icon, a button whose picture cannot be loaded keeps its face, and the
    // method still returns true.
    if (shown && load_purged_handle(shown, palette ? palette->resource_file : -1)) {
        Rect r{};
        if (pixel_block_bounds(shown, &r)) {
            // The picture is not centred: its own top left corner is brought to the button's. A
            // picture whose left is 5, in a button whose left is 40, shifts by 35.
            const Rect at = rect_offset(r, bounds.left - r.left, bounds.top - r.top);
            blit_widget_picture(*this, shown, at, area);
        }
    }
    return true;
}

bool button_2_state_object::click(const event_record& event) {
    // A disabled button still answers true, so the press counts as handled although nothing
    // changes.
    if (disabled) return true;
    clear_palette_focus();
    pressed = 1;
    redraw_widget_now(*this);
    const bool in = track_widget_press(*this, bounds, &pressed);
    if (!in) return true;
    // Flipped before the redraw and the command, so a command that asks GetState() gets the new
    // state.
    is_on = is_on ? 0 : 1;
    pressed = 0;
    redraw_widget_now(*this);
    run_widget_command(command_name, this, event.modifiers);
    return true;
}

void button_2_state_object::SetState(bool on_, bool redraw) {
    const uint8_t now = on_ ? 1 : 0;
    // Setting the state from code runs no command, and an unchanged state asks for no redraw.
    if (is_on == now) return;
    is_on = now;
    Redraw(redraw);
}

void button_2_state_object::SetEnabled(bool enabled, bool redraw) {
    const uint8_t now = enabled ? 0 : 1;
    if (disabled == now) return;
    disabled = now;
    Redraw(redraw);
}
