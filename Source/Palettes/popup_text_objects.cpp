// Pop-up menu fields and labels of palettes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/number_text.h"
#include "Controls/element_binders.h"
#include "Controls/text_in_rect.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_text.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/program_widgets.h"
#include "Palettes/property_bar_widgets.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Text/font_menu.h"

namespace {

// Byte sizes of the two record parts. They must match definition_size() of popup_object (220) and
// text_object (140), since the constructors and write_definition() step the cursor by them. The
// last 64-byte string ends exactly there: 156 + 64 = 220 and 76 + 64 = 140.
constexpr int32_t kPopupPart = 220, kTextPart = 140;

// Rectangles are stored top, left, bottom, right, two bytes each; put_rect() has to keep the same
// order for a written record to read back.
Rect get_rect(const class_part_reader& in, int32_t at) {
    return Rect{in.i16(at), in.i16(at + 2), in.i16(at + 4), in.i16(at + 6)};
}
void put_rect(const class_part_writer& out, int32_t at, const Rect& r) {
    out.i16(at, r.top);
    out.i16(at + 2, r.left);
    out.i16(at + 4, r.bottom);
    out.i16(at + 6, r.right);
}
void move_edges(Rect& r, int16_t dh, int16_t dv) {
    r = rect_offset(r, dh, dv);
}

} // namespace

// A format text fit for one number: its one conversion (flags, width and precision allowed, no '*'), as
// a format that takes a long (integer conversions) or a double (real ones). Empty when the text holds no
// conversion, more than one, or one that is not numeric.
std::string single_number_format(ConstStringPtr format, bool* real) {
    const std::string f(reinterpret_cast<const char*>(format + 1), format[0]);
    std::string out;
    int conversions = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') {
            out += f[i];
            continue;
        }
        // A doubled percent sign is literal text: it is copied still doubled, because snprintf
        // will reduce it, and does not count as a conversion.
        if (i + 1 < f.size() && f[i + 1] == '%') {
            out += "%%";
            ++i;
            continue;
        }
        std::string conversion = "%";
        size_t j = i + 1;
        while (j < f.size() && std::strchr("-+ #0", f[j]))
            conversion += f[j++];
        while (j < f.size() && f[j] >= '0' && f[j] <= '9')
            conversion += f[j++];
        if (j < f.size() && f[j] == '.') {
            conversion += f[j++];
            while (j < f.size() && f[j] >= '0' && f[j] <= '9')
                conversion += f[j++];
        }
        // Length letters of the text are dropped; integer conversions get a single 'l' below, to
        // agree with the long that format_number() passes.
        while (j < f.size() && (f[j] == 'h' || f[j] == 'l'))
            ++j;
        if (j >= f.size()) return {};
        const char c = f[j];
        if (std::strchr("diouxX", c)) {
            conversion += 'l';
            conversion += c;
            *real = false;
        } else if (std::strchr("fFeEgG", c)) {
            conversion += c;
            *real = true;
        } else {
            return {};
        }
        if (++conversions > 1) return {};
        out += conversion;
        // Leaves i on the conversion letter, so the loop's own increment continues just after it.
        i = j;
    }
    return conversions == 1 ? out : std::string();
}

namespace {

// The number in the label's format, or plainly when the format is not one of a single number.
void format_number(ConstStringPtr format, int32_t n, unsigned char* out) {
    bool real = false;
    const std::string f = single_number_format(format, &real);
    char text[256];
    if (f.empty())
        std::snprintf(text, sizeof text, "%d", n);
    else if (real)
        std::snprintf(text, sizeof text, f.c_str(), double(n));
    else
        std::snprintf(text, sizeof text, f.c_str(), long(n));
    set_pstring(out, text);
}

} // namespace

// The pop-up field.

popup_object::popup_object(record_cursor* cursor) : palette_obj(cursor) {
    from_record = true;
    Rect box{}, label{};
    // A record part that is too short is not consumed: the cursor stays put, both rectangles stay
    // empty and the members keep their defaults.
    if (cursor && cursor->left() >= kPopupPart) {
        const class_part_reader in{cursor->at};
        box = get_rect(in, 4);
        label = get_rect(in, 12);
        designed_menu_id = in.i16(20);
        setup_mode = in.i16(24);
        has_label = in.u8(26);
        disabled = in.u8(27);
        in.text(28, help_text);
        in.text(92, command_name);
        in.text(156, element_name);
        cursor->at += kPopupPart;
    }
    menu_id = map_menu_id(designed_menu_id);
    MenuHandle menu = menu_id >= 1 ? get_menu_by_id(menu_id) : nullptr;
    item_record.item = -1;
    item_record.title_item = -1;
    item_record.enabled = 1;
    item_record.menu_id = menu ? menu_id : -1;
    item_record.menu = menu;
    // The item record points into this very object, so the widget must stay at its address while
    // the binding lasts. A set-up may bind the value elsewhere, which is why other methods go
    // through shown() and not current.
    item_record.value = &current;
    item_record.item_rect = box;
    item_record.title_rect = label;
    current = 1;
    if (has_label) {
        // The measured width is 16.16 fixed point, hence the shift to whole pixels. The label is
        // kept against its right edge: with right at 100 and a name 40 pixels wide, left becomes
        // 100 - 40 - 2 = 58. The extent is widened to match, because draw() tests it against the
        // area to be redrawn.
        item_record.title_rect.left =
            int16_t(item_record.title_rect.right - (measure_label_text(name, kLabelSmall) >> 16) - 2);
        extent.left = std::min(extent.left, item_record.title_rect.left);
    }
    register_element_by_name(true, element_name, this);
    flags |= kObjRollover | kObjTakesClicks;
    // A pop-up whose menu its element's owner keeps (the text tool's fonts) is handed to that owner.
    if (popup_setup_fn setup = popup_item_setup_proc(this)) setup(&item_record);
}

void popup_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kPopupPart) return;
    // Clearing first leaves the bytes that no field below covers at zero. With too little room
    // nothing is written and the cursor does not move.
    std::memset(cursor->at, 0, kPopupPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, -1);
    out.i16(2, -1);
    put_rect(out, 4, item_record.item_rect);
    put_rect(out, 12, item_record.title_rect);
    out.i16(20, designed_menu_id);
    out.u8(22, 1);
    out.i16(24, setup_mode);
    out.u8(26, has_label);
    out.u8(27, disabled);
    out.text(28, help_text);
    out.text(92, command_name);
    out.text(156, element_name);
    cursor->at += kPopupPart;
}

popup_object::~popup_object() {
    // The item record is a member and dies with the widget, so it is withdrawn from the font
    // pop-ups before anything else goes.
    remove_font_popup(&item_record);
    if (from_record && popup) dispose_control(popup);
}

void popup_object::set_palette(palette_record* owner) {
    palette = owner;
    // The item's window is updated even when the rest is skipped, and cleared when there is no
    // owner. The control below is made at most once, since an existing popup ends the call.
    item_record.dialog = owner ? owner->window : nullptr;
    if (!from_record || setup_mode != -1 || popup || !owner || !owner->window) return;
    menu_setup_fn setup = popup_menu_setup_proc(this);
    if (!setup) return;
    popup = new_control(owner->window, &item_record.item_rect, reinterpret_cast<ConstStringPtr>("\0"), false,
                        1, 1, 1, popup_menu_definition, 0);
    if (!popup) return;
    setup(popup);
    // The field adopts the menu that the set-up left on the hidden control, and the control's
    // value as its current item, so the first drawing already shows that choice.
    if (popup->menu) {
        item_record.menu = popup->menu;
        shown() = get_control_value(popup);
    }
}

bool popup_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    // The extent, not the box, is tested, so that a redraw touching only the label to the left
    // still draws the field.
    if (!from_record || phase != kPhaseWindow || !rect_intersect(extent, area, &clip)) return false;
    if (palette && palette->window) set_port(palette->window);
    const Rect& box = item_record.item_rect;
    const uint32_t color = widget_text_color(disabled != 0);
    if (has_label) {
        const Rect label{box.top, item_record.title_rect.left, box.bottom, item_record.title_rect.right};
        (void)draw_text_in_rect(name, &label, kLabelSmall, -1, color);
    }
    draw_theme_element(1, 1, 5, &box);
    const int16_t height = int16_t(box.bottom - box.top);
    // The button is roughly square, sized from the box height. For a box from (0, 0) to 100 wide
    // and 20 high it spans 82 to 99 across and 2 to 19 down, which leaves the text 2 to 80.
    const Rect button{int16_t(box.top + 2), int16_t(box.right - height + 2), int16_t(box.bottom - 1),
                      int16_t(box.right - 1)};
    // Disabled wins over hovered, so a disabled field never shows the rollover look.
    draw_theme_element(2, disabled ? 4 : hovered_object() == this ? 2 : 1, 3, &button);
    const Rect text_rect{int16_t(box.top + 1), int16_t(box.left + 2), int16_t(box.bottom - 1),
                         int16_t(button.left - 2)};
    Str255 text{};
    GetText(text);
    (void)draw_text_in_rect(text, &text_rect, kLabelSmall, 1, color);
    return true;
}

bool popup_object::click(const event_record& event) {
    if (disabled) return false;
    clear_palette_focus();
    if (palette && palette->window) set_port(palette->window);
    // Without a menu the press still counts as taken, though nothing is run.
    if (!item_record.menu) return true;
    set_menu_font(item_record.menu, application_font, int16_t(kPaletteTextSize >> 16));
    if (track_popup_item(&item_record)) {
        // The element's choice procedure gets the index from 0 and runs before the command, so the
        // command finds the choice already handled. Both are skipped when tracking reports no new
        // choice.
        if (menu_choice_fn choose = popup_menu_choice_proc(this)) choose(int16_t(shown() - 1));
        run_widget_command(command_name, this, event.modifiers);
    }
    update_popup_item(&item_record, false);
    return true;
}

void popup_object::GetText(StringPtr out) const {
    // The text is emptied first, so callers get an empty string when there is no menu or no
    // current item.
    out[0] = 0;
    if (shown() < 1 || !item_record.menu) return;
    get_menu_item_text(item_record.menu, shown(), out);
}

void popup_object::SetValue16(int16_t value, bool redraw) {
    // Values from outside count from 0, the stored item from 1: value 2 stores 3, and -1 stores 0,
    // which shows no text. The comparison must come before the assignment; an unchanged value
    // passes false to Redraw().
    const int16_t next = int16_t(value + 1);
    const bool changed = next != shown();
    shown() = next;
    update_popup_item(&item_record, false);
    Redraw(changed ? redraw : false);
}

void popup_object::SetEnabled(bool enabled, bool redraw) {
    const uint8_t now = enabled ? 0 : 1;
    if (disabled == now) return;
    disabled = now;
    Redraw(redraw);
}

void popup_object::FitContent() {
    // The 24 extra pixels cover what draw() takes from the width at this height of 20: a name 60
    // wide gives a field of 84, whose text area runs from 2 to 64. An empty name keeps the present
    // width.
    if (name[0]) bounds.right = int16_t(bounds.left + palette_text_width(name) + 24);
    bounds.bottom = int16_t(bounds.top + 20);
    extent = bounds;
    item_record.item_rect = bounds;
}

// Shifts just the item's two rectangles; bounds and extent are not touched here.
void popup_object::offset_by(int16_t dh, int16_t dv) {
    move_edges(item_record.item_rect, dh, dv);
    move_edges(item_record.title_rect, dh, dv);
}

void popup_object::resize_by(int16_t dh, int16_t dv) {
    palette_obj::resize_by(dh, dv);
    Rect& box = item_record.item_rect;
    Rect& label = item_record.title_rect;
    // Each edge moves on its own flag. With dh 10, a field whose right edge follows and whose left
    // stays grows by 10; if both move, it shifts by 10 unstretched. The label goes sideways with
    // the box's left edge, keeping its width and its gap.
    if (flags & kObjRightFollows) box.right = int16_t(box.right + dh);
    if (!(flags & kObjLeftStays)) {
        box.left = int16_t(box.left + dh);
        label.left = int16_t(label.left + dh);
        label.right = int16_t(label.right + dh);
    }
    if (flags & kObjBottomFollows) {
        box.bottom = int16_t(box.bottom + dv);
        label.bottom = int16_t(label.bottom + dv);
    }
    if (!(flags & kObjTopStays)) {
        box.top = int16_t(box.top + dv);
        label.top = int16_t(label.top + dv);
    }
}

// The label.

text_object::text_object(record_cursor* cursor) : palette_obj(cursor) {
    if (cursor && cursor->left() >= kTextPart) {
        const class_part_reader in{cursor->at};
        disabled = in.u8(0);
        // The kept values are not used by the label's methods here other than write_definition(),
        // which puts them back as read.
        kept_byte = in.u8(1);
        kept[0] = in.i16(2);
        kept[1] = in.i16(4);
        kept[2] = in.i16(6);
        kept_long = in.i32(8);
        in.text(12, element_name);
        in.text(76, format);
        cursor->at += kTextPart;
    }
    std::memcpy(text, name, size_t(name[0]) + 1);
    // The extent only ever grows to hold the whole name: with left at 10 and a name 50 wide it
    // reaches at least 60. The bounds stay as designed.
    extent.right =
        std::max<int16_t>(extent.right, int16_t(bounds.left + (measure_label_text(name, kLabelSmall) >> 16)));
    register_element_by_name(true, element_name, this);
}

void text_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kTextPart) return;
    std::memset(cursor->at, 0, kTextPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.u8(0, disabled);
    out.u8(1, kept_byte);
    out.i16(2, kept[0]);
    out.i16(4, kept[1]);
    out.i16(6, kept[2]);
    out.i32(8, kept_long);
    out.text(12, element_name);
    out.text(76, format);
    cursor->at += kTextPart;
}

bool text_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    // Tested against the extent, which may be wider than the bounds the text is drawn in.
    if (phase != kPhaseWindow || !rect_intersect(extent, area, &clip)) return false;
    if (palette && palette->window) set_port(palette->window);
    (void)draw_text_in_rect(text, &bounds, kLabelSmall, 0, widget_text_color(disabled != 0));
    return true;
}

void text_object::SetEnabled(bool enabled, bool redraw) {
    const uint8_t now = enabled ? 0 : 1;
    if (disabled == now) return;
    disabled = now;
    Redraw(redraw);
}

// A label has no on or off state; the request merely redraws it.
void text_object::SetState(bool, bool redraw) {
    Redraw(redraw);
}

void text_object::SetValue16(int16_t value, bool redraw) {
    // A label without a format ignores numbers and keeps its text. With the format "%d%%" the
    // value 50 shows as 50%.
    if (!format[0]) return;
    unsigned char shown[256];
    format_number(format, value, shown);
    SetText(shown, redraw);
}

void text_object::SetValue32(int32_t value, bool redraw) {
    if (!format[0]) return;
    unsigned char shown[256];
    format_number(format, value, shown);
    // Goes through a C string for the decimal point and back. The length byte is at most 255, so
    // the terminator still fits in 256 bytes.
    char c[256];
    std::memcpy(c, shown + 1, shown[0]);
    c[shown[0]] = 0;
    localize_decimal_point(c);
    set_pstring(shown, c);
    SetText(shown, redraw);
}

void text_object::SetData(const void* data, bool redraw) {
    if (!format[0] || !data) return;
    int32_t n = 0;
    // The data must hold at least four bytes, read as a 32-bit integer in native order; copying
    // them avoids any demand on the pointer's alignment.
    std::memcpy(&n, data, sizeof n);
    unsigned char shown[256];
    format_number(format, n, shown);
    SetText(shown, redraw);
}

void text_object::SetText(ConstStringPtr shown, bool redraw) {
    if (!shown) return;
    copy_pstring(name, shown, sizeof name);
    // Fitting needs the window's port set for measuring, so a label without a window takes the
    // string unfitted, cut only to the size of name.
    if (palette && palette->window && name[0]) {
        saved_port keep;
        set_port(palette->window);
        (void)fit_text_with_ellipsis(name, int16_t(bounds.right - bounds.left), int16_t(sizeof name));
    }
    // Copied after the fitting, so name and the drawn text hold the same string; the extra byte is
    // the length prefix.
    std::memcpy(text, name, size_t(name[0]) + 1);
    Redraw(redraw);
}
