// Palette sliders with their text box, and the rails and dividers of palettes.
#include "Palettes/palette_slider.h"

#include <algorithm>
#include <cstring>

#include "Base/number_text.h"
#include "Base/ring_list.h"
#include "Controls/custom_slider.h"
#include "Controls/element_binders.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_text.h"
#include "Palettes/property_bar_widgets.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

// The size in bytes of the class part of a slider record. The last field, a 64-byte text, starts
// at 158, and 158 + 64 = 222. definition_size() in the header returns the same number, so a change
// to the layout has to reach both.
constexpr int32_t kSliderPart = 222;
constexpr uint32_t kUpArrowKey = 0x7E1E, kDownArrowKey = 0x7D1F;
constexpr uint32_t kGrey = 0x808080, kWhite = 0xFFFFFF, kBlack = 0;

// A widget with no palette counts as not showing. Redraw relies on this test and uses the palette
// pointer afterwards without testing it again.
bool showing_page(const palette_obj& o) {
    return o.palette && o.palette->current_state_id == o.state_id;
}

// A positive d shrinks the rectangle on all four sides, so the width and the height each lose 2 *
// d.
Rect inset(const Rect& r, int16_t d) {
    return Rect{int16_t(r.top + d), int16_t(r.left + d), int16_t(r.bottom - d), int16_t(r.right - d)};
}

// The value as the text box shows it: by the value format (display form with its unit, or the bare
// editing form), else as a decimal number; leading blanks removed.
void value_text(const slider_object& s, int32_t v, bool editing, unsigned char* out) {
    char text[256] = {};
    // The format fills a length-prefixed string. Its length byte is at most 255, so the characters
    // and the closing zero just fit the 256 bytes of text.
    if (value_text_fn format = slider_value_text_proc(s.value_type)) {
        unsigned char p[256] = {};
        format(v, p, editing ? 0 : 1);
        std::memcpy(text, p + 1, p[0]);
        text[p[0]] = 0;
    } else {
        std::snprintf(text, sizeof text, "%d", v);
    }
    strip_leading_blanks(text);
    set_pstring(out, text);
}

void line(uint32_t color, int16_t h0, int16_t v0, int16_t h1, int16_t v1) {
    set_fore_color24(color);
    move_to(h0, v0);
    line_to(h1, v1);
}

// GetSysColor gives blue in the high byte and red in the low one, while the drawing calls here
// take red high. The two outer bytes change places and green stays: 0xC8D0D4 becomes 0xD4D0C8.
uint32_t face_colour() {
    const uint32_t bgr = GetSysColor(COLOR_BTNFACE);
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

uint32_t dark_shadow() {
    const uint32_t bgr = GetSysColor(COLOR_3DDKSHADOW);
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

} // namespace

bool slider_record_usable(int32_t minimum, int32_t maximum, int32_t step) {
    return minimum < maximum && step != 0;
}

// A record with fewer than 222 bytes left is not read at all: the fields keep the defaults of the
// header and the cursor stays where it is. from_record is set either way, and it is what lets draw
// and set_palette do their work.
slider_object::slider_object(record_cursor* cursor, palette_record* owner) : palette_obj(cursor) {
    from_record = true;
    if (cursor && cursor->left() >= kSliderPart) {
        const class_part_reader in{cursor->at};
        value = in.i32(0);
        kept_a = in.i16(4);
        kept_bytes[0] = in.u8(6);
        kept_bytes[1] = in.u8(7);
        disabled = in.u8(8);
        minimum = in.i32(10);
        maximum = in.i32(14);
        step = in.i32(18);
        kept_b = in.i16(22);
        kept_c = in.i16(24);
        value_type = in.i16(26);
        kept_d = in.i16(28);
        in.text(30, help_text);
        in.text(94, command_name);
        in.text(158, element_name);
        cursor->at += kSliderPart;
    }
    // The text box is drawn a pixel taller at each end than it is stored, and the extent widens to
    // hold it. With both stored as 10 to 30, the box becomes 9 to 31, each growth is 1 and the
    // extent becomes 9 to 31. The growths must be taken before the extent changes, since
    // stored_rects needs them to get the stored extent back.
    alt_rect.top = int16_t(alt_rect.top - 1);
    alt_rect.bottom = int16_t(alt_rect.bottom + 1);
    extent_grown_top = int16_t(std::max(0, extent.top - alt_rect.top));
    extent_grown_bottom = int16_t(std::max(0, alt_rect.bottom - extent.bottom));
    extent.top = std::min(extent.top, alt_rect.top);
    extent.bottom = std::max(extent.bottom, alt_rect.bottom);
    palette = owner;
    std::memcpy(title, name, size_t(name[0]) + 1);
    // Without a window no control is made here; set_palette makes it once the palette has one.
    if (owner && owner->window) make_control(owner->window);
    Rect box = inset(alt_rect, 2);
    if (text_box.make(owner ? owner->window : nullptr, box)) {
        // One line of the layer's widget text, centred in the box.
        const int16_t line_height = 14;
        // A stored box 20 high is 22 after growing and 18 after the inset, so the text moves down
        // by (18 - 14) / 2 = 2. A box of 14 or less keeps its text at the top.
        if (line_height < box.bottom - box.top)
            text_box.move_by(0, int16_t((box.bottom - box.top - line_height) / 2));
    }
    register_element_by_name(true, element_name, this);
    flags |= kObjTakesClicks;
}

slider_object::~slider_object() {
    if (slider && from_record) list_remove_and_free(reinterpret_cast<list_node*>(slider));
}

// Works in place on rectangles the caller has already filled with the current ones, undoing the
// growth made by the constructor. Bounds and the last rectangle were never altered, so they are
// left alone.
void slider_object::stored_rects(Rect*, Rect* stored_extent, Rect* alt, Rect*) const {
    alt->top = int16_t(alt->top + 1);
    alt->bottom = int16_t(alt->bottom - 1);
    stored_extent->top = int16_t(stored_extent->top + extent_grown_top);
    stored_extent->bottom = int16_t(stored_extent->bottom - extent_grown_bottom);
}

// Mirrors the offsets read in the constructor; the two must change together. With too little room
// nothing is written and the cursor does not move. The value stored is the widget's own field, not
// a variable the command may have bound the control to.
void slider_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kSliderPart) return;
    // Clearing first gives the bytes no field covers, such as the one at offset 9, a fixed value
    // of 0.
    std::memset(cursor->at, 0, kSliderPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i32(0, value);
    out.i16(4, kept_a);
    out.u8(6, kept_bytes[0]);
    out.u8(7, kept_bytes[1]);
    out.u8(8, disabled);
    out.i32(10, minimum);
    out.i32(14, maximum);
    out.i32(18, step);
    out.i16(22, kept_b);
    out.i16(24, kept_c);
    out.i16(26, value_type);
    out.i16(28, kept_d);
    out.text(30, help_text);
    out.text(94, command_name);
    out.text(158, element_name);
    cursor->at += kSliderPart;
}

void slider_object::make_control(WindowPtr window) {
    const Rect control{bounds.top, bounds.left, int16_t(bounds.bottom - 3), bounds.right};
    char label[32] = {};
    std::memcpy(label, name + 1, name[0]);
    // The control receives the address of this object's value field, so the object must stay at
    // its place in memory while the control lives. The attach function then gets the control and
    // may point it at the command's own variable, which is why the other methods read through
    // slider->value first.
    slider = new_slider(&control, minimum, maximum, &value, window, slider_change_proc_for(command_name),
                        label, slider_value_text_proc(value_type), step, false);
    if (!slider) return;
    set_slider_text_proc(slider, slider_label_proc);
    if (slider_attach_fn bind = slider_attach_proc(command_name)) bind(slider);
    set_slider_owner(slider, this);
    slider->disabled = disabled;
}

// The control is made at most once; a later change of palette just gives it and the text box the
// new window, or null when there is no owner.
void slider_object::set_palette(palette_record* owner) {
    palette = owner;
    WindowPtr w = owner ? owner->window : nullptr;
    // The control is made in the palette's window, so that it never draws into another port.
    if (from_record && !slider && w) make_control(w);
    if (slider) slider->window = w;
    text_box.set_window(w);
}

void slider_object::show_value(bool select_all) {
    unsigned char text[256];
    value_text(*this, slider && slider->value ? *slider->value : value, false, text);
    text_box.set_text(text, select_all);
    // GetValue32 compares against this copy to tell typing from text the program put there, so it
    // has to be renewed each time the box is given text.
    std::memcpy(put_text, text, size_t(text[0]) + 1);
}

bool slider_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    // The intersection serves only as a test of whether the widget touches the area; the drawing
    // itself is not cut to it.
    if (phase != kPhaseWindow || !rect_intersect(extent, area, &clip)) return false;
    if (!from_record) return false;
    if (palette && palette->window) set_port(palette->window);
    if (slider) {
        // The control erases behind its label with the background colour: the palette's face.
        const uint32_t back = get_back_color24();
        set_back_color24(face_colour());
        sync_slider(slider);
        set_back_color24(back);
    }
    set_fore_color24(kWhite);
    paint_rect(&alt_rect);
    draw_theme_element(1, 1, 5, &alt_rect);
    if (text_box.made()) {
        // While the box is active its text is left alone, since refilling it would wipe out what
        // is being typed.
        if (!text_box.active()) show_value(true);
        set_fore_color24(disabled ? palette_gray_text_color : kBlack);
        text_box.draw(disabled != 0);
        set_fore_color24(kBlack);
    }
    return true;
}

bool slider_object::click(const event_record& event) {
    if (disabled) return false;
    const Point pt = widget_local_point(*this, event.where);
    const bool in_box =
        pt.v >= alt_rect.top && pt.v < alt_rect.bottom && pt.h >= alt_rect.left && pt.h < alt_rect.right;
    // A click in the box of a slider whose value type has no text form falls through to the
    // control below.
    if (in_box && takes_typing()) {
        if (get_palette_focus() != this) clear_palette_focus();
        if (!text_box.made()) return false;
        if (palette && palette->window) set_port(palette->window);
        // The first click swaps the display form for the bare editing form. A click in a box
        // already active skips this, so half-typed text stays.
        if (!text_box.active()) {
            set_palette_focus(this);
            unsigned char text[256];
            value_text(*this, slider && slider->value ? *slider->value : value, true, text);
            text_box.set_text(text, true);
            std::memcpy(put_text, text, size_t(text[0]) + 1);
            text_box.activate();
        }
        text_box.click(pt);
        text_box.draw(false);
        return true;
    }
    // The focus goes before the drag starts: ending it takes typed text into the value, which must
    // not happen on top of what the drag leaves.
    clear_palette_focus();
    if (palette && palette->window) set_port(palette->window);
    // While this is set, Redraw repaints just the text box instead of the whole widget.
    tracking = 1;
    if (slider) track_slider(slider, pt);
    tracking = 0;
    run_widget_command(command_name, this, event.modifiers);
    // Read after the command has run, so a value the command itself adjusted also counts as sent
    // and focus_ended does not send it again.
    last_sent = slider && slider->value ? *slider->value : value;
    if (text_box.made()) {
        // The box takes the keyboard showing the value the drag left: what it holds becomes the value
        // again when the keyboard leaves it.
        show_value(false);
        set_palette_focus(this);
        text_box.select(0, 0);
        text_box.activate();
    }
    return true;
}

bool slider_object::key_down(const event_record& event) {
    // The control's own limits come before the record's, as they may differ once the control has
    // been attached to a command.
    const int32_t top = slider ? slider->maximum : maximum, bottom = slider ? slider->minimum : minimum;
    int32_t* bound = slider && slider->value ? slider->value : &value;
    if (event.message == kUpArrowKey || event.message == kDownArrowKey) {
        // Typed text is taken first, so an arrow steps from the number in the box. The sum is made
        // in 64 bits so that it cannot overflow before it is limited: with a maximum of 65536 and
        // a step of 655, going up from 65000 gives 65655 and is held at 65536. The command does
        // not run here; focus_ended sends the new value.
        const int64_t now = GetValue32();
        const int64_t next = event.message == kUpArrowKey ? std::min<int64_t>(top, now + step)
                                                          : std::max<int64_t>(bottom, now - step);
        *bound = int32_t(next);
        show_value(true);
        Redraw(false);
        return true;
    }
    text_box.key(uint8_t(event.message & 0xFF), event.modifiers);
    return true;
}

// Although const, this can change the value: while the box is active, edited text is applied to
// the slider before the value is read. Once the box is inactive its text is ignored.
int32_t slider_object::GetValue32() const {
    if (text_box.active()) {
        unsigned char typed[256];
        text_box.get_text(typed);
        // The text the box was given is no edit: taken again, it would round the value to the few digits
        // shown (a dragged size would shrink to the diameter its box prints).
        if (!equal_pstrings(typed, put_text)) apply_slider_text(typed, const_cast<slider_object*>(this));
    }
    return slider && slider->value ? *slider->value : value;
}

void slider_object::focus_ended() {
    if (!text_box.active()) return;
    // What was typed becomes the value before the command reads it; the value the drag already sent is
    // not sent again (a command that makes an undo step would make a second one that changes nothing).
    const int32_t now = GetValue32();
    // last_sent starts at INT64_MIN, which no 32-bit value equals, so the command runs the first
    // time the keyboard leaves if nothing was sent before.
    if (now != last_sent) {
        run_widget_command(command_name, this, 0);
        last_sent = now;
    }
    // Must come last, because GetValue32 reads the typed text only while the box is active.
    text_box.deactivate();
}

// Moves just the parts kept outside the widget's own rectangles: the three of the control and the
// text box.
void slider_object::offset_by(int16_t dh, int16_t dv) {
    if (slider) {
        slider->frame = rect_offset(slider->frame, dh, dv);
        slider->track = rect_offset(slider->track, dh, dv);
        slider->thumb = rect_offset(slider->thumb, dh, dv);
    }
    text_box.move_by(dh, dv);
}

void slider_object::resize_by(int16_t dh, int16_t dv) {
    palette_obj::resize_by(dh, dv);
    if (!slider) return;
    // The text box keeps its width and travels with the right edge, while the control stretches if
    // its left edge stays. For dh = 20, a frame from 10 to 110 becomes 10 to 130 and a box from
    // 120 to 150 becomes 140 to 170.
    if (flags & kObjRightFollows) {
        slider->frame.right = int16_t(slider->frame.right + dh);
        slider->track.right = int16_t(slider->track.right + dh);
        alt_rect.left = int16_t(alt_rect.left + dh);
        alt_rect.right = int16_t(alt_rect.right + dh);
        text_box.move_by(dh, 0);
    }
    if (!(flags & kObjLeftStays)) {
        slider->frame.left = int16_t(slider->frame.left + dh);
        slider->track.left = int16_t(slider->track.left + dh);
    }
    if (flags & kObjBottomFollows) {
        slider->frame.bottom = int16_t(slider->frame.bottom + dv);
        slider->track.bottom = int16_t(slider->track.bottom + dv);
    }
    if (!(flags & kObjTopStays)) {
        slider->frame.top = int16_t(slider->frame.top + dv);
        slider->track.top = int16_t(slider->track.top + dv);
    }
    // Kept equal to the width of the track, so it is worked out again after either edge may have
    // moved.
    slider->track_length = int16_t(slider->track.right - slider->track.left);
}

void slider_object::Redraw(bool now) {
    if (!showing_page(*this)) return;
    if (tracking) {
        const Rect box = inset(alt_rect, 1);
        if (now) {
            // Drawing in the middle of a drag may alter the clip region the drag is using, so it
            // is saved and put back. If no region can be made, the box is still drawn.
            RgnHandle saved = new_region();
            if (saved) get_clip(saved);
            draw_palette_rect(palette, &box, 0);
            if (saved) {
                set_clip(saved);
                dispose_region(saved);
            }
        } else if (palette->window) {
            invalidate_window_rect(palette->window, &box);
        }
        return;
    }
    const Rect area{int16_t(extent.top - 1), extent.left, int16_t(extent.bottom + 1),
                    int16_t(extent.right + 1)};
    if (now)
        draw_palette_rect(palette, &area, 0);
    else if (palette->window)
        invalidate_window_rect(palette->window, &area);
}

void slider_object::SetEnabled(bool enabled, bool redraw) {
    const uint8_t now = enabled ? 0 : 1;
    // Both flags are compared, so a control that has drifted from the widget's flag is still
    // brought into line.
    if (disabled == now && (!slider || slider->disabled == now)) return;
    disabled = now;
    if (slider) slider->disabled = now;
    // The redraw argument chooses between drawing at once and invalidating; false still leads to a
    // repaint later.
    Redraw(redraw);
}

// The number is ignored: the control shows the variable it is bound to, so a repaint is enough to
// pick up a change.
void slider_object::SetValue16(int16_t, bool redraw) {
    if (slider && slider->value) Redraw(redraw);
}

void slider_object::SetValue32(int32_t v, bool redraw) {
    // A slider no setting is bound to keeps the value its element is sent.
    if (slider && slider->value == &value) value = v;
    if (slider && slider->value) Redraw(redraw);
}

// Rails and dividers: lines from the start to the end point, both drawn.

bool vertical_rail_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    if (phase != kPhaseWindow || !rect_intersect(extent, area, &clip)) return false;
    const Rect& b = bounds;
    // Four columns side by side, from left to left + 3, make the groove; the right edge of bounds
    // plays no part.
    line(kGrey, b.left, b.top, b.left, b.bottom);
    line(kWhite, int16_t(b.left + 1), b.top, int16_t(b.left + 1), b.bottom);
    line(kGrey, int16_t(b.left + 2), b.top, int16_t(b.left + 2), b.bottom);
    line(kBlack, int16_t(b.left + 3), b.top, int16_t(b.left + 3), b.bottom);
    return true;
}

bool horizontal_rail_object::draw(void*, const Rect&, int16_t phase) {
    if (phase != kPhaseWindow) return false;
    const Rect& b = bounds;
    // Each row is a pixel longer at both ends than the one above, which slants the ends: for
    // bounds from 0 to 100 the rows run 3 to 97, 2 to 98, 1 to 99 and 0 to 100.
    line(kGrey, int16_t(b.left + 3), b.top, int16_t(b.right - 3), b.top);
    line(kWhite, int16_t(b.left + 2), int16_t(b.top + 1), int16_t(b.right - 2), int16_t(b.top + 1));
    line(kGrey, int16_t(b.left + 1), int16_t(b.top + 2), int16_t(b.right - 1), int16_t(b.top + 2));
    line(kBlack, b.left, int16_t(b.top + 3), b.right, int16_t(b.top + 3));
    return true;
}

bool vertical_divider_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    if (phase != kPhaseWindow || !rect_intersect(extent, area, &clip)) return false;
    const Rect& b = bounds;
    // The system colour is asked for at each draw, so a changed colour scheme shows at the next
    // repaint.
    line(dark_shadow(), b.left, b.top, b.left, b.bottom);
    line(kWhite, int16_t(b.left + 1), b.top, int16_t(b.left + 1), b.bottom);
    return true;
}

bool horiz_divider_object::draw(void*, const Rect&, int16_t phase) {
    // The area is not looked at, so the divider is drawn in full whenever the window phase comes.
    if (phase != kPhaseWindow) return false;
    const Rect& b = bounds;
    line(dark_shadow(), b.left, b.top, b.right, b.top);
    line(kWhite, b.left, int16_t(b.top + 1), b.right, int16_t(b.top + 1));
    return true;
}
