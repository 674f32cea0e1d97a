/*
 * Gives palette widgets their common groundwork: field access in stored definitions, pictures,
 * press tracking, command dispatch and an editable text box. A picture passes through several
 * steps: load_widget_picture gets a handle without pixels, load_purged_handle brings the pixels
 * in, blit_widget_picture draws them, and release_widget_picture frees only blocks that are not
 * resources. Press tracking redraws through the widget's palette, so the pressed state shows while
 * the mouse moves. palette_text_box owns both its field and the text handle the field points at.
 */
#include "Palettes/widget_records.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Base/byte_fields.h"
#include "Base/user_abort.h"
#include "Color/port_drawing.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/alerts.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_drawing.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"

widget_command_proc widget_command_runner = dispatch_named_command;

int16_t class_part_reader::i16(int32_t offset) const {
    return int16_t(be_get16(at + offset));
}
int32_t class_part_reader::i32(int32_t offset) const {
    return int32_t(be_get32(at + offset));
}
void class_part_reader::text(int32_t offset, StringPtr out) const {
    // A stored length of 200 is cut to 63, which keeps the copy inside the 64-byte field. Bytes of
    // out beyond the text are left as they were.
    const uint8_t n = at[offset] > kWidgetTextField - 1 ? uint8_t(kWidgetTextField - 1) : at[offset];
    out[0] = n;
    std::memcpy(out + 1, at + offset + 1, n);
}

void class_part_writer::i16(int32_t offset, int16_t v) const {
    // 0x0102 is stored as 01 02 when big_endian is set, otherwise as 02 01. class_part_reader
    // understands only the first form.
    big_endian ? be_put16(at + offset, uint16_t(v)) : le_put16(at + offset, uint16_t(v));
}
void class_part_writer::i32(int32_t offset, int32_t v) const {
    big_endian ? be_put32(at + offset, uint32_t(v)) : le_put32(at + offset, uint32_t(v));
}
void class_part_writer::text(int32_t offset, ConstStringPtr s) const {
    // The whole field is cleared first, so no old bytes remain behind a shorter text and a null s
    // leaves a valid empty one.
    std::memset(at + offset, 0, kWidgetTextField);
    if (!s) return;
    const uint8_t n = s[0] > kWidgetTextField - 1 ? uint8_t(kWidgetTextField - 1) : s[0];
    at[offset] = n;
    std::memcpy(at + offset + 1, s + 1, n);
}

bool write_kind_is_big_endian(int16_t write_kind) {
    return write_kind == 1 || write_kind == 2;
}

pixel_handle load_widget_picture(int16_t id) {
    if (id == -1) return nullptr;
    // Resource loading is a global switch, so it has to be turned on again straight after the
    // lookup, before the alert or any other resource use.
    set_resource_load(false);
    Handle h = get_current_file_resource(kPalettePictureType, id);
    set_resource_load(true);
    if (!h) {
        char text[64];
        std::snprintf(text, sizeof text, "P3PC loaded failed, id = %d", id);
        show_text_alert(text);
    }
    return h;
}

bool load_purged_handle(pixel_handle picture, int16_t resource_file) {
    if (!picture) return false;
    int16_t id = 0;
    ResType type = 0;
    Str255 name{};
    // A block of the widget's own is always there; a resource's pixels may still have to be read.
    if (!get_resource_info(picture, &id, &type, name)) return *picture != nullptr;
    // The current resource file is global state as well; it is restored whether or not the load
    // succeeded.
    const int16_t previous = get_current_resource_file();
    if (resource_file != -1) set_current_resource_file(resource_file);
    load_resource(picture);
    set_current_resource_file(previous);
    Rect bounds{};
    // Having memory is not enough: the data must also be readable as a pixel block with bounds.
    return *picture != nullptr && pixel_block_bounds(picture, &bounds);
}

void release_widget_picture(pixel_handle picture) {
    if (!picture) return;
    int16_t id = 0;
    ResType type = 0;
    Str255 name{};
    // Widgets of several pages share a picture's resource handle, which stays with its file.
    if (!get_resource_info(picture, &id, &type, name)) free_handle(picture);
}

void blit_widget_picture(const palette_obj& widget, pixel_handle picture, const Rect& r, const Rect& clip) {
    if (!picture || !widget.palette || !widget.palette->window) return;
    alpha_blit(widget.palette->window, picture, &r, &clip, false);
}

void redraw_widget_now(palette_obj& widget) {
    if (widget.palette) draw_palette_rect(widget.palette, &widget.extent, 0);
}

Point widget_local_point(const palette_obj& widget, Point global) {
    // Without a window there is no origin to subtract, so the point comes back unchanged.
    if (!widget.palette || !widget.palette->window) return global;
    const Point o = port_global_origin(widget.palette->window);
    return Point{int16_t(global.v - o.v), int16_t(global.h - o.h)};
}

bool track_widget_press(palette_obj& widget, const Rect& hit, uint8_t* pressed) {
    auto inside = [&](Point p) {
        return p.v >= hit.top && p.v < hit.bottom && p.h >= hit.left && p.h < hit.right;
    };
    WindowPtr w = widget.palette ? widget.palette->window : nullptr;
    Point at{};
    get_mouse(&at);
    // Tracking assumes the press began inside. Since *pressed is written only when the mouse
    // crosses the edge of hit, the caller must set it to 1 beforehand, and clear it after a
    // release inside.
    bool in = true;
    for (;;) {
        int16_t result = 0;
        {
            saved_port keep;
            if (w) set_port(w);
            wait_mouse_change(nullptr, &at, &result);
        }
        // The position is read again with the widget's window as port, because hit is in that
        // window's coordinates. The previous port is back before the redraw.
        if (w) {
            saved_port keep;
            set_port(w);
            get_mouse(&at);
        }
        const bool now_in = inside(at);
        if (now_in != in) {
            in = now_in;
            *pressed = in ? 1 : 0;
            redraw_widget_now(widget);
        }
        // Tested after the crossing is handled, so the last position counts: a release outside
        // first clears *pressed and redraws, then answers false.
        if (result != 5) break;
    }
    return in;
}

void run_widget_command(ConstStringPtr command, palette_obj* widget, uint16_t modifiers) {
    // A widget with an empty command is valid and does nothing when pressed.
    if (!command || !command[0] || !widget_command_runner) return;
    widget_command_runner(command, widget, 0, int16_t(modifiers));
}

uint32_t widget_text_color(bool disabled) {
    return disabled ? palette_gray_text_color : 0;
}

palette_text_box::~palette_text_box() {
    // The field goes before the text block it refers to.
    delete field_;
    free_handle(text_);
}

bool palette_text_box::make(WindowPtr window, const Rect& box) {
    // A second call keeps the existing field and ignores the new window and box; set_window and
    // set_box change those.
    if (field_) return true;
    text_ = NewHandle(0);
    field_ = text_ ? new (std::nothrow) dialog_text_field : nullptr;
    if (!field_) {
        free_handle(text_);
        // Reset so that the destructor does not free the handle again and a later make can start
        // afresh.
        text_ = nullptr;
        return false;
    }
    field_->owner = window;
    text_field_point_at(field_, text_, &box);
    return true;
}

void palette_text_box::set_window(WindowPtr window) {
    if (field_) field_->owner = window;
}

void palette_text_box::move_by(int16_t dh, int16_t dv) {
    if (field_) field_->box = rect_offset(field_->box, dh, dv);
}

void palette_text_box::set_box(const Rect& box) {
    if (field_) field_->box = box;
}

Rect palette_text_box::box() const {
    return field_ ? field_->box : Rect{};
}

bool palette_text_box::active() const {
    return field_ && field_->active;
}

void palette_text_box::activate() {
    if (field_) text_field_activate(field_);
}

void palette_text_box::deactivate() {
    if (field_) text_field_deactivate(field_);
}

void palette_text_box::set_text(ConstStringPtr text, bool select_all) {
    if (!field_ || !text) return;
    set_item_text(text_, text);
    // The text was replaced behind the field's back, so the field is pointed at the handle again.
    // No box is passed here, unlike in make.
    text_field_point_at(field_, text_, nullptr);
    // 0x7FFF lies beyond the longest possible text of 255 characters, so the selection reaches its
    // end.
    if (select_all) text_field_select(field_, 0, 0x7FFF);
}

void palette_text_box::select(int16_t start, int16_t end) {
    if (field_) text_field_select(field_, start, end);
}

void palette_text_box::get_text(StringPtr out) const {
    // out is always left a valid string, empty when there is no field.
    if (!field_) {
        out[0] = 0;
        return;
    }
    get_item_text(text_, out);
}

void palette_text_box::click(Point local) {
    if (field_) text_field_click(field_, local, false);
}

void palette_text_box::key(uint8_t ch, uint16_t modifiers) {
    if (field_) text_field_key(field_, ch, modifiers);
}

void palette_text_box::draw(bool disabled) {
    if (!field_) return;
    // The field is drawn as enabled whatever the argument says.
    field_->disabled = false;
    (void)disabled;
    text_field_draw(field_);
}
