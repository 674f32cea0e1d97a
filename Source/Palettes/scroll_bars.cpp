// Scroll bars and narrow notched sliders of palettes.
#include <cstring>

#include "Base/user_abort.h"
#include "Controls/element_binders.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/program_widgets.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

// While this is null, draw paints a plain knob instead. The height and width below also set the
// slider's travel and the area that takes clicks.
pixel_handle narrow_knob_picture = nullptr;
int16_t narrow_knob_height = 11, narrow_knob_width = 17;

namespace {

// The byte lengths of the two stored parts. The scroll bar's is a 2-byte number, two 64-byte texts
// and another 2-byte number, 132 in all; readers and writers must keep to the same offsets.
constexpr int32_t kScrollPart = 132, kNarrowPart = 208;
constexpr int16_t kScrollBarDefinition = 16;
constexpr uint8_t kInactive = 255;
constexpr uint32_t kKnobFace = 0xC8C4BC, kKnobEdge = 0x505050;

bool page_showing(const palette_obj& o) {
    return o.palette && o.state_id == o.palette->current_state_id;
}

} // namespace

// The scroll bar.

scroll_bar_object::scroll_bar_object(record_cursor* cursor) : palette_obj(cursor) {
    // Marks the control as this object's own: set_palette creates one, and the destructor disposes
    // of it, only when this is set.
    from_record = true;
    // With too few bytes left, the part is skipped: the fields keep their defaults and the cursor
    // stays put.
    if (cursor && cursor->left() >= kScrollPart) {
        const class_part_reader in{cursor->at};
        handler_mode = in.i16(0);
        in.text(2, handler_name);
        in.text(66, element_name);
        spare_value = in.i16(130);
        cursor->at += kScrollPart;
    }
    // The record holds another width than the one used on screen. stored_rects takes the same
    // amount off again, so loading and saving give back the stored rectangle.
    bounds.right = int16_t(bounds.right + kStoredNarrower);
    register_element_by_name(true, element_name, this);
    flags |= kObjTakesClicks;
}

void scroll_bar_object::stored_rects(Rect* stored_bounds, Rect*, Rect*, Rect*) const {
    if (from_record) stored_bounds->right = int16_t(stored_bounds->right - kStoredNarrower);
}

scroll_bar_object::~scroll_bar_object() {
    if (from_record && bar) dispose_control(bar);
}

void scroll_bar_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kScrollPart) return;
    // Clearing the part first leaves zeros in the bytes that the fields don't fill.
    std::memset(cursor->at, 0, kScrollPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, handler_mode);
    out.text(2, handler_name);
    out.text(66, element_name);
    out.i16(130, spare_value);
    cursor->at += kScrollPart;
}

// A control belongs to one window, so a change of palette disposes of the old one and makes a new
// one. Its value and limits are read beforehand and carried over if the new owner has a window.
void scroll_bar_object::set_palette(palette_record* owner) {
    palette = owner;
    if (!from_record) return;
    int16_t value = 0, minimum = 0, maximum = 0;
    if (bar) {
        value = get_control_value(bar);
        minimum = get_control_minimum(bar);
        maximum = get_control_maximum(bar);
        dispose_control(bar);
        bar = nullptr;
    }
    if (!owner || !owner->window) return;
    bar = new_control(owner->window, &bounds, reinterpret_cast<ConstStringPtr>("\0"), true, value, minimum,
                      maximum, kScrollBarDefinition, 0);
    if (!bar) return;
    // A maximum of 0 leaves nothing to scroll, so the bar starts out inactive.
    if (maximum == 0) set_control_highlight(bar, kInactive);
    // The new control stays hidden until show is called for its page.
    hide_control(bar);
}

bool scroll_bar_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    // The control draws itself straight into the window, so the other phases have nothing to do.
    if (phase != kPhaseWindow || !bar || !rect_intersect(bounds, area, &clip)) return false;
    draw_control(bar);
    return true;
}

bool scroll_bar_object::click(const event_record& event) {
    clear_palette_focus();
    if (handler_mode != -1) return false;
    scroll_bar_click_fn handler = scroll_bar_click_proc(this);
    if (!handler) return false;
    // The handler takes a pointer it may write through, so it gets a copy and the caller's event
    // stays unchanged.
    event_record copy = event;
    return handler(this, &copy);
}

// The distances are not needed, as the control is moved to where bounds now lies. On the current
// page it is hidden during the move, so that no image of it stays behind at the old place.
void scroll_bar_object::offset_by(int16_t, int16_t) {
    if (!bar) return;
    const bool current = page_showing(*this);
    if (current) show(false);
    move_control(bar, bounds.left, bounds.top);
    if (current) show(true);
}

void scroll_bar_object::show(bool current) {
    if (!bar) return;
    if (current)
        show_control(bar);
    else
        hide_control(bar);
}

void scroll_bar_object::resize_by(int16_t dh, int16_t dv) {
    palette_obj::resize_by(dh, dv);
    if (!bar) return;
    const bool current = page_showing(*this);
    if (current) show(false);
    move_control(bar, bounds.left, bounds.top);
    // The size is taken from bounds after the base class has resized it, so control and bounds
    // can't drift apart.
    resize_control(bar, int16_t(bounds.right - bounds.left), int16_t(bounds.bottom - bounds.top));
    if (current) show(true);
}

// The narrow slider.

narrow_slider_object::narrow_slider_object(record_cursor* cursor) : palette_obj(cursor) {
    if (cursor && cursor->left() >= kNarrowPart) {
        const class_part_reader in{cursor->at};
        reserved_a = in.i16(0);
        position = in.i16(2);
        notch_count = in.i16(4);
        drag_offset = in.i16(6);
        snapped_position = in.i16(8);
        track_group = in.i16(10);
        first_label_group = in.i16(12);
        dragging = in.u8(14);
        spare_flag = in.u8(15);
        in.text(16, help_text);
        in.text(80, command_name);
        in.text(144, element_name);
        cursor->at += kNarrowPart;
    }
    // A stored drag flag must not survive loading, or knob_rect would add the stored drag_offset
    // to the position.
    dragging = 0;
    register_element_by_name(true, element_name, this);
    flags |= kObjTakesClicks;
}

void narrow_slider_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kNarrowPart) return;
    std::memset(cursor->at, 0, kNarrowPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, reserved_a);
    out.i16(2, position);
    out.i16(4, notch_count);
    out.i16(6, drag_offset);
    out.i16(8, snapped_position);
    out.i16(10, track_group);
    out.i16(12, first_label_group);
    out.u8(14, dragging);
    out.u8(15, spare_flag);
    out.text(16, help_text);
    out.text(80, command_name);
    out.text(144, element_name);
    cursor->at += kNarrowPart;
}

// Gives the knob's place and, during a drag, also updates snapped_position, on which click relies.
// With bounds 111 high, a knob of 11 and 5 notches, a step is 25 and position 2 lies at 50.
// Dragged down by 15 it shows at 65 and snaps to (65 + 12) / 25 = 3.
Rect narrow_slider_object::knob_rect() {
    // The loader refuses fewer than 2 notches; a slider made otherwise keeps one fixed notch.
    const int32_t steps = notch_count > 1 ? notch_count - 1 : 0;
    const int32_t step = steps ? (bounds.bottom - narrow_knob_height - bounds.top) / steps : 0;
    int32_t y = int16_t(position * step);
    if (dragging) {
        y += drag_offset;
        // The knob stops at the first and last notch however far the mouse goes, which also keeps
        // snapped_position in range.
        if (y < 0) y = 0;
        if (y > steps * step) y = steps * step;
        snapped_position = int16_t(step > 0 ? (y + step / 2) / step : 0);
    }
    const int16_t top = int16_t(bounds.top + y);
    return Rect{top, bounds.left, int16_t(top + narrow_knob_height),
                int16_t(bounds.left + narrow_knob_width)};
}

bool narrow_slider_object::draw(void* target, const Rect& area, int16_t phase) {
    // Reports true without drawing anything in this phase; the knob itself goes into the offscreen
    // buffer.
    if (phase == kPhaseShadows) return true;
    if (phase != kPhaseOffscreen) return false;
    const Rect knob = knob_rect();
    Rect shown{};
    if (!rect_intersect(knob, area, &shown)) return true;
    auto buffer = static_cast<pixel_handle>(target);
    Rect picture{};
    if (narrow_knob_picture && pixel_block_bounds(narrow_knob_picture, &picture)) {
        // The visible part is expressed twice: from the knob's corner to find it in the picture,
        // and from area's corner to find it in the buffer.
        copy_pixel_handle_rect(narrow_knob_picture, rect_offset(shown, -knob.left, -knob.top), buffer,
                               rect_offset(shown, -area.left, -area.top));
    } else {
        // Without the interface pictures: a plain knob with a dark edge.
        (void)fill_rect_in_offscreen(buffer, area, knob, kKnobEdge);
        const Rect face{int16_t(knob.top + 1), int16_t(knob.left + 1), int16_t(knob.bottom - 1),
                        int16_t(knob.right - 1)};
        (void)fill_rect_in_offscreen(buffer, area, face, kKnobFace);
    }
    return true;
}

bool narrow_slider_object::click(const event_record& event) {
    if (get_palette_focus()) clear_palette_focus();
    const Point press = widget_local_point(*this, event.where);
    const Rect knob = knob_rect();
    // The knob can be grabbed up to 4 pixels outside its edges. A press elsewhere on the track
    // returns false, though the palette focus is already cleared.
    const Rect grown{int16_t(knob.top - 4), int16_t(knob.left - 4), int16_t(knob.bottom + 4),
                     int16_t(knob.right + 4)};
    if (press.v < grown.top || press.v >= grown.bottom || press.h < grown.left || press.h >= grown.right)
        return false;
    palette_state* page = find_palette_state(palette, state_id);
    const int16_t centre = int16_t(bounds.left + narrow_knob_width / 2);
    set_group_highlight(page, track_group, -1, true, true);
    int16_t lit = position;
    // The label groups are numbered in a row from first_label_group, one for each notch, and lit
    // holds the notch whose label is highlighted now.
    set_group_highlight(page, int16_t(first_label_group + lit), centre, true, true);
    // From here knob_rect follows the mouse. Starting with offset 0 and the present notch means
    // that a press without movement changes nothing.
    dragging = 1;
    drag_offset = 0;
    snapped_position = position;
    redraw_widget_now(*this);
    WindowPtr w = palette ? palette->window : nullptr;
    for (;;) {
        Point at = press;
        int16_t result = 0;
        {
            saved_port keep;
            if (w) set_port(w);
            wait_mouse_change(nullptr, &at, &result);
            get_mouse(&at);
        }
        const int16_t offset = int16_t(at.v - press.v);
        if (offset != drag_offset) {
            drag_offset = offset;
            if (palette) draw_palette_rect(palette, &bounds, 0);
            (void)knob_rect();
        }
        if (snapped_position != lit) {
            set_group_highlight(page, int16_t(first_label_group + lit), -1, false, true);
            lit = snapped_position;
            set_group_highlight(page, int16_t(first_label_group + lit), centre, true, true);
        }
        // The drag goes on only while the result is 5.
        if (result != 5) break;
    }
    // With the flag cleared, knob_rect goes by position again, so the final redraw puts the knob
    // exactly on its notch.
    dragging = 0;
    if (snapped_position != position) {
        // The new notch is stored before the command runs, so the command finds it in position. A
        // drag that ends on its starting notch runs no command.
        position = snapped_position;
        run_widget_command(command_name, this, event.modifiers);
    }
    set_group_highlight(page, track_group, -1, false, true);
    set_group_highlight(page, int16_t(first_label_group + lit), -1, false, true);
    redraw_widget_now(*this);
    return true;
}

// The value is a notch number, 0 being the top one. It is stored as given and, unlike a drag, runs
// no command.
void narrow_slider_object::SetValue16(int16_t value, bool redraw) {
    position = value;
    Redraw(redraw);
}
