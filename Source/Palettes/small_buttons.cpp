// Small picture buttons, radio buttons and check boxes of palettes.
#include "Palettes/small_buttons.h"

#include <algorithm>
#include <cstring>

#include "Controls/text_in_rect.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_text.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/property_bar_widgets.h"
#include "Palettes/radio_group.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_theme.h"

namespace {

// Each size is the offset of the record's last text plus the 64 bytes of a Str63: 134 + 64 = 198,
// 138 + 64 = 202, 74 + 64 = 138. The constructors and write_definition step the cursor by these,
// so a field added to one record must change its size and both routines together.
constexpr int32_t kMiniPart = 198, kCheckPart = 202, kRadioPart = 138;
constexpr int16_t kGlyphSize = 13;
constexpr int16_t kThemeRadio = 2, kThemeCheck = 3;
constexpr uint16_t kHalfWeight = 0x8000;
constexpr uint16_t kPressedShade = 0x3000;

// The 13 by 13 glyph at the left of bounds, centred vertically, then the name beside it.
void draw_marked_label(palette_obj& o, int16_t theme_kind, bool disabled, bool pressed, bool on,
                       ConstStringPtr label) {
    if (o.palette && o.palette->window) set_port(o.palette->window);
    // A box 20 high leaves 7 spare rows; the division drops the half, so the glyph starts 3 rows
    // down with 4 left below it.
    const int16_t top = int16_t(o.bounds.top + (o.bounds.bottom - o.bounds.top - kGlyphSize) / 2);
    const Rect glyph{top, o.bounds.left, int16_t(top + kGlyphSize), int16_t(o.bounds.left + kGlyphSize)};
    draw_theme_element(theme_kind, mark_glyph_state(disabled, pressed, hovered_object() == &o, on), 0,
                       &glyph);
    // The text starts 17 pixels in: 13 of glyph and 4 of gap. fit_marked_label counts on this
    // figure.
    const Rect text{o.bounds.top, int16_t(glyph.right + 4), o.bounds.bottom, o.bounds.right};
    (void)draw_text_in_rect(label, &text, kLabelSmall, 0, widget_text_color(disabled));
}

// The press of a radio button or check box, tracked; false when disabled or released outside.
bool press_small_button(palette_obj& o, uint8_t disabled, uint8_t* pressed) {
    // A disabled button refuses before the focus is cleared, so pressing it disturbs nothing.
    if (disabled) return false;
    clear_palette_focus();
    if (o.palette && o.palette->window) set_port(o.palette->window);
    *pressed = 1;
    // The pressed glyph must be on screen before the tracking starts, since that call lasts as
    // long as the press.
    redraw_widget_now(o);
    if (!track_widget_press(o, o.bounds, pressed)) return false;
    *pressed = 0;
    // The flag is cleared without a redraw because both callers change their on value next and
    // redraw once, going straight from pressed to the final glyph.
    return true;
}

// Sizes bounds to the label and makes extent the same. The height becomes 20 whatever the label
// is.
void fit_marked_label(palette_obj& o, ConstStringPtr label) {
    const int32_t size = measure_label_text(label, kLabelSmall);
    // The width is the high half of the measured size. Of the 20 added, 17 are glyph and gap and 3
    // are spare: a label 60 wide at left 10 gives right = 90. A width of zero keeps the old right
    // edge.
    if ((size >> 16) != 0) o.bounds.right = int16_t(o.bounds.left + (size >> 16) + 20);
    o.bounds.bottom = int16_t(o.bounds.top + 20);
    o.extent = o.bounds;
}

} // namespace

// Disabled outranks pressed, and pressed outranks hovered. Being on adds 4 to each of the other
// states (1 to 5, 2 to 6, 3 to 7), while a disabled glyph is the same on or off.
int16_t mark_glyph_state(bool disabled, bool pressed, bool hovered, bool on) {
    if (disabled) return 4;
    if (pressed) return on ? 7 : 3;
    if (hovered) return on ? 6 : 2;
    return on ? 5 : 1;
}

// The mini button.

mini_btn_object::mini_btn_object(record_cursor* cursor) : palette_obj(cursor) {
    // With too short a record the cursor stays put and the fields keep their defaults.
    if (cursor && cursor->left() >= kMiniPart) {
        const class_part_reader in{cursor->at};
        picture_id = in.i16(0);
        disabled = in.u8(2);
        pressed = in.u8(3);
        register_mode = in.i16(4);
        in.text(6, help_text);
        in.text(70, command_name);
        in.text(134, element_name);
        cursor->at += kMiniPart;
    }
    picture = load_widget_picture(picture_id);
    // The field also defaults to -1, so a button whose record was too short takes this path as
    // well.
    if (register_mode == -1) register_element_by_name(true, element_name, this);
    flags |= kObjTakesClicks;
}

mini_btn_object::~mini_btn_object() {
    release_widget_picture(picture);
}

// Mirrors the constructor offset by offset. Without room for the whole part it writes nothing and
// leaves the cursor where it was.
void mini_btn_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kMiniPart) return;
    // Bytes that the writes below leave alone go out as zero.
    std::memset(cursor->at, 0, kMiniPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, picture_id);
    out.u8(2, disabled);
    out.u8(3, pressed);
    out.i16(4, register_mode);
    out.text(6, help_text);
    out.text(70, command_name);
    out.text(134, element_name);
    cursor->at += kMiniPart;
}

// Draws only in the offscreen phase, into the block that covers area. False means that nothing was
// composed here.
bool mini_btn_object::draw(void* target, const Rect& area, int16_t phase) {
    Rect shown{};
    if (phase != kPhaseOffscreen || !rect_intersect(extent, area, &shown)) return false;
    // The extent can reach beyond the face; an area touching only that margin has nothing to paint
    // but still counts as handled.
    if (!rect_intersect(bounds, area, &shown)) return true;
    // The picture may have been purged since it was loaded, so it is brought back before its
    // pixels are read.
    if (!load_purged_handle(picture, palette ? palette->resource_file : -1)) return false;
    auto buffer = static_cast<pixel_handle>(target);
    // The same piece is expressed twice, from the picture's corner and from the block's. With
    // bounds.left 100 and area.left 110, the copy reads from column 10 and writes to column 0.
    const Rect from = rect_offset(shown, -bounds.left, -bounds.top);
    const Rect to = rect_offset(shown, -area.left, -area.top);
    // Laid over by its coverage, so that an opaque face is copied and a shaped one keeps the background;
    // a disabled face at half strength.
    if (disabled)
        composite_pixel_handle_rect_opacity(picture, from, buffer, to, kHalfWeight);
    else
        composite_pixel_handle_rect(picture, from, buffer, to);
    // The shade follows the face, which would otherwise be laid over it.
    if (pressed) tint_pixel_handle_rect(buffer, to, 0, kPressedShade);
    return true;
}

// A press on an enabled button returns true even when it is released outside; only the command is
// withheld then.
bool mini_btn_object::click(const event_record& event) {
    if (disabled) return false;
    clear_palette_focus();
    if (palette && palette->window) set_port(palette->window);
    pressed = 1;
    redraw_widget_now(*this);
    const bool inside = track_widget_press(*this, bounds, &pressed);
    // The face is drawn released before the command runs, so a slow command does not leave it
    // looking pressed.
    if (inside) {
        pressed = 0;
        redraw_widget_now(*this);
        run_widget_command(command_name, this, event.modifiers);
    }
    return true;
}

void mini_btn_object::SetEnabled(bool enabled, bool redraw) {
    const uint8_t now = enabled ? 0 : 1;
    // Asking for the state it already has costs no redraw.
    if (disabled == now) return;
    disabled = now;
    Redraw(redraw);
}

// The radio button.

radio_btn_object::radio_btn_object(record_cursor* cursor, std::vector<radio_group*>* groups)
    : radio_member(cursor, palette_kind_radio_btn) {
    // The item is the object's id, which is also what places it in a group below.
    item = id;
    if (cursor && cursor->left() >= kRadioPart) {
        const class_part_reader in{cursor->at};
        style = in.u8(0);
        on = in.u8(1);
        disabled = in.u8(2);
        pressed = in.u8(3);
        group_index = in.i16(4);
        reserved_a = in.i16(6);
        label_size = in.i16(8);
        in.text(10, help_text);
        in.text(74, element_name);
        cursor->at += kRadioPart;
    }
    if (groups) {
        // A group owns the ids from first up to, but not including, first + count: with first 40
        // and count 3, id 41 is member 1. This index replaces the one read from the record.
        for (radio_group* g : *groups) {
            if (id < g->first || id >= g->first + g->count) continue;
            group = g;
            group_index = int16_t(id - g->first);
            // The first member stands in as current until a member that is on takes over; only the
            // latter sets choice.
            if (id == g->first && !g->current) g->current = this;
            if (on) {
                g->current = this;
                g->choice = group_index;
            }
            break;
        }
    }
    flags |= kObjTakesClicks;
    // A button outside every group is neither registered nor given rollover.
    if (group) {
        register_element_by_name(true, element_name, this);
        flags |= kObjRollover;
    }
}

void radio_btn_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kRadioPart) return;
    std::memset(cursor->at, 0, kRadioPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.u8(0, style);
    out.u8(1, on);
    out.u8(2, disabled);
    out.u8(3, pressed);
    out.i16(4, group_index);
    out.i16(6, reserved_a);
    out.i16(8, label_size);
    out.text(10, help_text);
    out.text(74, element_name);
    cursor->at += kRadioPart;
}

// Unlike the mini button, this draws directly into the palette's window, so it answers to the
// window phase and ignores the target.
bool radio_btn_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    if (phase != kPhaseWindow || !rect_intersect(extent, area, &clip)) return false;
    draw_marked_label(*this, kThemeRadio, disabled != 0, pressed != 0, on != 0, name);
    return true;
}

bool radio_btn_object::click(const event_record& event) {
    // Both the index and the pointer must match. Pressing the member already chosen redraws it but
    // runs no command.
    const bool was_choice = group && group->choice == group_index && group->current == this;
    if (!press_small_button(*this, disabled, &pressed)) return false;
    on = 1;
    redraw_widget_now(*this);
    if (was_choice || !group) return true;
    if (radio_member* previous = group->current; previous && previous != this) {
        previous->on = 0;
        redraw_widget_now(*previous);
    }
    group->choice = group_index;
    group->current = this;
    // The group is up to date before its command runs, so the command can read the new choice.
    run_widget_command(group->command_name, this, event.modifiers);
    return true;
}

void radio_btn_object::FitContent() {
    fit_marked_label(*this, name);
}

// The check box.

check_box_object::check_box_object(record_cursor* cursor) : palette_obj(cursor) {
    if (cursor && cursor->left() >= kCheckPart) {
        const class_part_reader in{cursor->at};
        on = in.u8(0);
        disabled = in.u8(1);
        pressed = in.u8(2);
        style = in.u8(3);
        reserved_a = in.i16(4);
        reserved_b = in.i16(6);
        label_size = in.i16(8);
        in.text(10, help_text);
        in.text(74, command_name);
        in.text(138, element_name);
        cursor->at += kCheckPart;
    }
    // The extent only ever grows here: with left 10 and a name 60 wide the edge must reach 85, so
    // 70 becomes 85 and 120 stays.
    extent.right = std::max<int16_t>(extent.right, int16_t(bounds.left + 15 + palette_text_width(name)));
    register_element_by_name(true, element_name, this);
    flags |= kObjRollover | kObjTakesClicks;
}

void check_box_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kCheckPart) return;
    std::memset(cursor->at, 0, kCheckPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.u8(0, uint8_t(on));
    out.u8(1, disabled);
    out.u8(2, pressed);
    out.u8(3, style);
    out.i16(4, reserved_a);
    out.i16(6, reserved_b);
    out.i16(8, label_size);
    out.text(10, help_text);
    out.text(74, command_name);
    out.text(138, element_name);
    cursor->at += kCheckPart;
}

// Its name, or for a copy of a live check box (which has none), the live one's titles.
ConstStringPtr check_box_object::label() const {
    // These are Pascal strings, so a first byte of zero means an empty one.
    return name[0] ? name : short_title[0] ? short_title : long_title;
}

bool check_box_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    if (phase != kPhaseWindow || !rect_intersect(extent, area, &clip)) return false;
    draw_marked_label(*this, kThemeCheck, disabled != 0, pressed != 0, on != 0, label());
    return true;
}

// Sized as a radio button is, to the label it draws, so that the label has its room and a press on it
// toggles; the room its definition gives it stays its extent, so that the widgets after it keep their places.
void check_box_object::FitContent() {
    // Saved first because fit_marked_label overwrites extent with the fitted bounds.
    const Rect room = extent;
    fit_marked_label(*this, label());
    extent = rect_union(room, extent);
}

bool check_box_object::click(const event_record& event) {
    if (!press_small_button(*this, disabled, &pressed)) return false;
    // Flipped before the redraw and the command, so both see the new state.
    on = on ? 0 : 1;
    redraw_widget_now(*this);
    run_widget_command(command_name, this, event.modifiers);
    return true;
}

void check_box_object::SetValue16(int16_t value, bool redraw) {
    // Any non-zero value counts as on.
    SetState(value != 0, redraw);
}

void check_box_object::SetEnabled(bool enabled, bool redraw) {
    const uint8_t now = enabled ? 0 : 1;
    if (disabled == now) return;
    disabled = now;
    Redraw(redraw);
}
